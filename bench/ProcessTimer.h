// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timing of whole programs for the benchmarks: how long a program takes from
// its start until the X server maps its window with a given caption, how long
// a command-line program runs, and the peak memory of a windowed program.
//
// Everything waits on events (the X server's MapNotify and PropertyNotify,
// the child's end through a process file descriptor); nothing is sampled at
// intervals.

#include <string>
#include <vector>

struct xcb_connection_t;

namespace tarvik::bench {

struct ProcessRun {
    bool ok = false;
    std::string error;     // why the run did not give a figure
    double ms = 0;         // start until the window was mapped, or until exit
    long peakRssKb = 0;    // the child's own peak resident set (VmHWM), windowed runs only
};

// Watches the X server of $DISPLAY for top-level windows being mapped and
// captioned. Top-level means a child of the root window: the watch is for an
// X server without a reparenting window manager, as scripts/xserver-run gives.
class WindowWatcher {
public:
    WindowWatcher();
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    bool connected() const { return conn_ != nullptr; }

    // Starts argv[0] (a path) with the extra "NAME=value" entries added to the
    // environment and waits until one of its windows (by _NET_WM_PID) is
    // mapped while captioned `title`; ms is the time from just before the
    // start until that event came. Then lets the program run `settleMs` more,
    // reads its peak memory from /proc and ends it (SIGTERM, SIGKILL after
    // two seconds).
    ProcessRun runUntilWindow(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env,
                              const std::string& title, int timeoutMs = 20000,
                              int settleMs = 300);

private:
    struct WindowFacts {
        std::string title;
        bool pidKnown = false;
        unsigned pid = 0;
    };
    WindowFacts factsOf(unsigned window);
    std::string titleOf(unsigned window);

    ::xcb_connection_t* conn_ = nullptr;
    unsigned root_ = 0;
    unsigned netWmName_ = 0;
    unsigned netWmPid_ = 0;
    unsigned utf8String_ = 0;
};

// Runs a program to its end with its output thrown away (no X needed); ok
// when it exited with 0.
ProcessRun runToEnd(const std::vector<std::string>& argv);

} // namespace tarvik::bench
