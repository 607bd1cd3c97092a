#include "ProcessTimer.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvik::bench {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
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

// Starts the program with its output thrown away; -1 on failure.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> merged = mergedEnvironment(env);
    std::vector<char*> envp;
    for (const std::string& e : merged) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Ends the child (SIGTERM, then SIGKILL) and gives its peak memory in KiB.
long reap(pid_t pid, bool terminate)
{
    if (terminate) ::kill(pid, SIGTERM);
    struct rusage usage {};
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        const pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid) return usage.ru_maxrss;
        if (r < 0) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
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
    utf8String_ = internAtom(c, "UTF8_STRING");
    xcb_flush(c);
    conn_ = c;
}

WindowWatcher::~WindowWatcher()
{
    if (conn_) xcb_disconnect(conn_);
}

std::string WindowWatcher::titleOf(unsigned window)
{
    auto read = [&](unsigned property, unsigned type) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, window, property, type, 0, 1024), nullptr);
        std::string value;
        if (r) {
            value.assign(static_cast<const char*>(xcb_get_property_value(r)),
                         size_t(xcb_get_property_value_length(r)));
            std::free(r);
        }
        return value;
    };
    std::string title = netWmName_ ? read(netWmName_, utf8String_) : std::string();
    if (title.empty()) title = read(XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    return title;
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
    while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) std::free(ev);

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawn(argv, env);
    if (pid < 0) {
        run.error = "cannot start " + argv[0];
        return run;
    }
    const int fd = xcb_get_file_descriptor(conn_);
    bool seen = false;
    while (!seen) {
        const double left = timeoutMs - msSince(t0);
        if (left <= 0) {
            run.error = "no window \"" + title + "\" within the time";
            break;
        }
        xcb_generic_event_t* ev = xcb_poll_for_event(conn_);
        if (!ev) {
            if (xcb_connection_has_error(conn_)) {
                run.error = "lost the X server";
                break;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                run.error = argv[0] + " ended before showing its window";
                return run;
            }
            struct pollfd p { fd, POLLIN, 0 };
            ::poll(&p, 1, int(std::min(left, 50.0)));
            continue;
        }
        if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (titleOf(map->window) == title) {
                run.ms = msSince(t0);
                seen = true;
            }
        }
        std::free(ev);
    }
    if (seen && settleMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    run.peakRssKb = reap(pid, true);
    run.ok = seen;
    return run;
}

ProcessRun runToEnd(const std::vector<std::string>& argv)
{
    ProcessRun run;
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawn(argv, {});
    if (pid < 0) {
        run.error = "cannot start " + argv[0];
        return run;
    }
    struct rusage usage {};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    run.ms = msSince(t0);
    run.peakRssKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.error = argv[0] + " failed";
    return run;
}

} // namespace tarvik::bench
