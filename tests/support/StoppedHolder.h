// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A child process that runs `hold` and then stops itself (SIGSTOP), as a
// program stopped in a debugger or by Ctrl+Z would: whatever it holds (a
// lock, an open file) stays held until the child is killed on destruction.
// A `hold` that returns false (or ends the child itself) leaves ready()
// false. POSIX only.

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace tarvik::test {

class StoppedHolder {
public:
    template <typename Hold>
    explicit StoppedHolder(Hold hold)
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            if constexpr (std::is_same_v<decltype(hold()), bool>) {
                if (!hold()) ::_exit(1);
            } else {
                hold();
            }
            if (::write(fds[1], "1", 1) != 1) ::_exit(1);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        ::close(fds[1]);
        char c = 0;
        ready_ = ::read(fds[0], &c, 1) == 1;
        ::close(fds[0]);
    }
    ~StoppedHolder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    StoppedHolder(const StoppedHolder&) = delete;
    StoppedHolder& operator=(const StoppedHolder&) = delete;
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace tarvik::test
