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
    // The exit code, or -1 when it did not end within a minute (it is then killed);
    // generous, as a sanitizer build on a busy machine ends slowly.
    int Wait() {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return -1;
    }

private:
    pid_t pid_ = 0;
};
