// A program run beside the test: started at once, waited for with a time limit, and
// killed if it is still running when the test lets go of it.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

class Child {
public:
    explicit Child(std::vector<const char*> argv) {
        argv.push_back(nullptr);
        posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv.data()), environ);
    }
    ~Child() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    // Whether it has ended, without waiting; Wait then answers its exit code at once.
    bool Ended() {
        int status = 0;
        if (pid_ <= 0) return true;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = 0;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    // The exit code, or -1 when it did not end within `seconds` (it is then killed). The
    // limit only ends a hung program: a sanitizer build on a busy machine ends slowly.
    int Wait(int seconds = 180) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!Ended()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                pid_ = 0;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return code_;
    }

private:
    pid_t pid_ = 0;
    int code_ = -1;
};
