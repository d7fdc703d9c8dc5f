// bix2: opens setup while the player has no settings yet, then becomes the game.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/Paths.h"
#include "settings/Settings.h"

int main(int, char** argv) {
    const std::string dir = CurrentPathContext().programDir;
    if (dir.empty()) {
        std::fprintf(stderr, "bix2: cannot tell where the game is installed\n");
        return 1;
    }
    const std::string setup = dir + "/" + SETUP_PROGRAM;
    const std::string game = dir + "/" + GAME_PROGRAM;

    struct stat st;
    if (stat(ConfigFilePath(SETTINGS_FILE_NAME).c_str(), &st) != 0) {
        const pid_t child = fork();
        if (child == 0) {
            execl(setup.c_str(), setup.c_str(), static_cast<char*>(nullptr));
            std::fprintf(stderr, "bix2: %s: %s\n", setup.c_str(), std::strerror(errno));
            _exit(127);
        }
        int status = 0;
        if (child > 0)
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
    }
    // Without saved settings the game tells the player to run setup, as it always does.
    argv[0] = const_cast<char*>(game.c_str());
    execv(game.c_str(), argv);
    std::fprintf(stderr, "bix2: %s: %s\n", game.c_str(), std::strerror(errno));
    return 1;
}
