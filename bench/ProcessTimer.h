#pragma once
// Timing of whole programs for the benchmarks: how long a program takes until
// its window is on the screen (seen as a MapNotify on the X server's root
// window), how long a command-line program runs, and the peak memory of each.

#include <string>
#include <vector>

struct xcb_connection_t;

namespace tarvik::bench {

struct ProcessRun {
    bool ok = false;
    std::string error;     // why the run did not give a figure
    double ms = 0;         // start until the window was mapped, or until exit
    long peakRssKb = 0;    // the child's peak resident set (getrusage)
};

// Watches the X server of $DISPLAY for top-level windows being mapped.
class WindowWatcher {
public:
    WindowWatcher();
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    bool connected() const { return conn_ != nullptr; }

    // Starts argv[0] (a path) with the extra "NAME=value" entries added to the
    // environment, and waits until it maps a top-level window whose title is
    // `title`. Then lets it run `settleMs` more, ends it with SIGTERM and
    // collects its peak memory.
    ProcessRun runUntilWindow(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env,
                              const std::string& title, int timeoutMs = 20000,
                              int settleMs = 300);

private:
    std::string titleOf(unsigned window);
    ::xcb_connection_t* conn_ = nullptr;
    unsigned root_ = 0;
    unsigned netWmName_ = 0;
    unsigned utf8String_ = 0;
};

// Runs a program to its end (no X needed); ok when it exited with 0.
ProcessRun runToEnd(const std::vector<std::string>& argv);

} // namespace tarvik::bench
