// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessTimer.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvik::bench {

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

unsigned internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const unsigned atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

// The environment of this process with the given NAME=value entries put in.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra)
{
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        vars[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : extra)
        vars[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> out;
    for (auto& [name, entry] : vars) out.push_back(entry);
    return out;
}

// A program ready to start: its arguments and environment as exec wants
// them, made before the clock starts.
class Launch {
public:
    Launch(const std::vector<std::string>& argv, const std::vector<std::string>& env)
        : argv_(argv), env_(mergedEnvironment(env))
    {
        for (const std::string& a : argv_) args_.push_back(const_cast<char*>(a.c_str()));
        args_.push_back(nullptr);
        for (const std::string& e : env_) envp_.push_back(const_cast<char*>(e.c_str()));
        envp_.push_back(nullptr);
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
    }
    ~Launch() { posix_spawn_file_actions_destroy(&actions_); }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // Starts the program with its output thrown away; -1 on failure.
    pid_t start()
    {
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, args_[0], &actions_, nullptr, args_.data(), envp_.data());
        return rc == 0 ? pid : -1;
    }

private:
    std::vector<std::string> argv_, env_;
    std::vector<char*> args_, envp_;
    posix_spawn_file_actions_t actions_;
};

// A file descriptor that becomes readable when the process ends (Linux 5.3).
int openPidFd(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

// Waits up to timeoutMs for the process behind pidFd to end; true when it has.
bool waitForEnd(int pidFd, int timeoutMs)
{
    struct pollfd p { pidFd, POLLIN, 0 };
    int rc;
    do rc = ::poll(&p, 1, timeoutMs);
    while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// The process's peak resident set in KiB (VmHWM of /proc/PID/status); 0 when
// it cannot be read.
long peakRssKbOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Ends the child: SIGTERM, SIGKILL when it is still there after two seconds;
// collects it in either case.
void endChild(pid_t pid, int pidFd)
{
    ::kill(pid, SIGTERM);
    if (!waitForEnd(pidFd, 2000)) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

} // namespace

WindowWatcher::WindowWatcher()
{
    if (!std::getenv("DISPLAY")) return;
    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo && it.rem; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    netWmName_ = internAtom(c, "_NET_WM_NAME");
    netWmPid_ = internAtom(c, "_NET_WM_PID");
    utf8String_ = internAtom(c, "UTF8_STRING");
    xcb_flush(c);
    conn_ = c;
}

WindowWatcher::~WindowWatcher()
{
    if (conn_) xcb_disconnect(conn_);
}

WindowWatcher::WindowFacts WindowWatcher::factsOf(unsigned window)
{
    // Both questions go out before either answer is awaited: one round trip.
    const xcb_get_property_cookie_t pidCookie =
        xcb_get_property(conn_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1);
    WindowFacts facts;
    facts.title = titleOf(window);
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(conn_, pidCookie, nullptr)) {
        if (r->format == 32 && xcb_get_property_value_length(r) >= 4) {
            facts.pidKnown = true;
            facts.pid = *static_cast<const uint32_t*>(xcb_get_property_value(r));
        }
        std::free(r);
    }
    return facts;
}

std::string WindowWatcher::titleOf(unsigned window)
{
    const xcb_get_property_cookie_t netName =
        xcb_get_property(conn_, 0, window, netWmName_, utf8String_, 0, 1024);
    const xcb_get_property_cookie_t name =
        xcb_get_property(conn_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    auto value = [&](xcb_get_property_cookie_t cookie) {
        std::string text;
        if (xcb_get_property_reply_t* r = xcb_get_property_reply(conn_, cookie, nullptr)) {
            text.assign(static_cast<const char*>(xcb_get_property_value(r)),
                        size_t(xcb_get_property_value_length(r)));
            std::free(r);
        }
        return text;
    };
    std::string title = value(netName);
    const std::string plain = value(name);
    return title.empty() ? plain : title;
}

ProcessRun WindowWatcher::runUntilWindow(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& env,
                                         const std::string& title, int timeoutMs, int settleMs)
{
    ProcessRun run;
    if (!conn_) {
        run.error = "no X server";
        return run;
    }
    // Whatever happened on the screen before this run is not part of it.
    while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) std::free(ev);

    Launch launch(argv, env);
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = launch.start();
    if (pid < 0) {
        run.error = "cannot start " + argv[0];
        return run;
    }
    const int pidFd = openPidFd(pid);
    if (pidFd < 0) {
        run.error = "no process file descriptor (pidfd_open) for " + argv[0];
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return run;
    }
    const Clock::time_point deadline = t0 + std::chrono::milliseconds(timeoutMs);

    // The child's top-level windows that are mapped but not (yet) captioned
    // `title`: their caption is watched by PropertyNotify.
    std::set<unsigned> mappedOthers;
    auto ours = [&](const WindowFacts& f) { return !f.pidKnown || f.pid == unsigned(pid); };

    // Looks at one event; true when it is the window being waited for. The
    // time is taken when the event is read, before any question about it.
    auto handle = [&](xcb_generic_event_t* ev, Clock::time_point at) {
        switch (ev->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (map->event != root_) return false;
            const WindowFacts f = factsOf(map->window);
            if (!ours(f)) return false;
            if (f.title == title) {
                run.ms = msBetween(t0, at);
                return true;
            }
            mappedOthers.insert(map->window);
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(conn_, map->window, XCB_CW_EVENT_MASK, &mask);
            // The caption may have been set between the question and the
            // watch: asked once more now that it is watched.
            if (titleOf(map->window) == title) {
                run.ms = msBetween(t0, Clock::now());
                return true;
            }
            return false;
        }
        case XCB_UNMAP_NOTIFY:
            mappedOthers.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(ev)->window);
            return false;
        case XCB_DESTROY_NOTIFY:
            mappedOthers.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window);
            return false;
        case XCB_PROPERTY_NOTIFY: {
            const auto* prop = reinterpret_cast<xcb_property_notify_event_t*>(ev);
            if (!mappedOthers.count(prop->window)) return false;
            if (prop->atom != netWmName_ && prop->atom != XCB_ATOM_WM_NAME) return false;
            if (titleOf(prop->window) != title) return false;
            run.ms = msBetween(t0, at);
            return true;
        }
        default:
            return false;
        }
    };

    const int xFd = xcb_get_file_descriptor(conn_);
    bool seen = false;
    bool ended = false;
    while (!seen) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
            const Clock::time_point at = Clock::now();
            if (!seen) seen = handle(ev, at);
            std::free(ev);
        }
        if (seen) break;
        if (ended) {
            run.error = argv[0] + " ended before showing its window";
            break;
        }
        if (xcb_connection_has_error(conn_)) {
            run.error = "lost the X server";
            break;
        }
        const double left = msBetween(Clock::now(), deadline);
        if (left <= 0) {
            run.error = "no window \"" + title + "\" within the time";
            break;
        }
        // Sleeps until the X server sends something or the child ends.
        struct pollfd fds[2] = {{xFd, POLLIN, 0}, {pidFd, POLLIN, 0}};
        if (::poll(fds, 2, int(left) + 1) < 0 && errno != EINTR) {
            run.error = std::string("poll: ") + std::strerror(errno);
            break;
        }
        // A child that has ended may still have mapped its window first: the
        // X events are read once more before giving up.
        if (fds[1].revents & POLLIN) ended = true;
    }
    if (seen && settleMs > 0) ended = waitForEnd(pidFd, settleMs);
    if (seen && ended) {
        seen = false;
        run.error = argv[0] + " ended right after showing its window";
    }
    if (seen) {
        run.peakRssKb = peakRssKbOf(pid);
        if (run.peakRssKb == 0) {
            seen = false;
            run.error = "cannot read the peak memory of " + argv[0];
        }
    }
    endChild(pid, pidFd);
    ::close(pidFd);
    run.ok = seen;
    return run;
}

ProcessRun runToEnd(const std::vector<std::string>& argv)
{
    ProcessRun run;
    Launch launch(argv, {});
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = launch.start();
    if (pid < 0) {
        run.error = "cannot start " + argv[0];
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    run.ms = msBetween(t0, Clock::now());
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.error = argv[0] + " failed";
    return run;
}

} // namespace tarvik::bench
