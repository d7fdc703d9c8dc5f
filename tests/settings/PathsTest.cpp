/*
 * Checks how the game chooses the places of its package, configuration and data files, first as a
 * pure decision and then against the real process. The first test feeds hand-made contexts to
 * ResolvePlaces, so it needs no files. The later ones change the environment or a temporary folder
 * and look at CurrentPathContext, the path helpers and MakeFolders. Those changes touch the whole
 * process, so EnvVar and TempDir are scoped objects.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "settings/Paths.h"
#include "support/TempDir.h"

namespace {

// Sets or unsets one environment variable for the life of the object.
class EnvVar {
public:
    // A null value unsets the variable, which is not the same as setting it to an empty string.
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty means the variable did not exist before, so the destructor unsets it instead of
    // leaving it blank.
    std::optional<std::string> old_;
};

}  // namespace

TEST(Paths, PlacesFollowTheCurrentDirectoryTheInstallTreeAndTheXdgFolders) {
    struct Case {
        const char* what;
        PathContext context;
        Places expected;
    } cases[] = {
        {"package in the current directory wins over an install tree",
         {true, "/opt/g/games", true, "/home/p", "/x/config", "/x/data"},
         {"bix2.pak", "", ""}},
        {"installed, XDG unset",
         {false, "/opt/g/games", true, "/home/p", "", ""},
         {"/opt/g/share/games/bix2/bix2.pak", "/home/p/.config/bix2", "/home/p/.local/share/bix2"}},
        {"installed, XDG set",
         {false, "/usr/games", true, "/home/p", "/x/config", "/x/data"},
         {"/usr/share/games/bix2/bix2.pak", "/x/config/bix2", "/x/data/bix2"}},
        {"installed, relative XDG values are ignored",
         {false, "/usr/games", true, "/home/p", "config", "data/"},
         {"/usr/share/games/bix2/bix2.pak", "/home/p/.config/bix2", "/home/p/.local/share/bix2"}},
        {"no package anywhere: a build tree runs in the current directory",
         {false, "/src/build/run", false, "/home/p", "/x/config", "/x/data"},
         {"bix2.pak", "", ""}},
        {"the program's folder is unknown",
         {false, "", true, "/home/p", "", ""},
         {"bix2.pak", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Places got = ResolvePlaces(c.context);
        EXPECT_EQ(got.packageFile, c.expected.packageFile);
        EXPECT_EQ(got.configDir, c.expected.configDir);
        EXPECT_EQ(got.dataDir, c.expected.dataDir);
    }
}

TEST(Paths, TheContextIsReadFromTheCurrentDirectoryAndTheEnvironment) {
    TempDir dir;
    {
        // An unset XDG_DATA_HOME reads back as an empty string, the same form the table above uses
        // for "unset".
        EnvVar config("XDG_CONFIG_HOME", "/x/config"), data("XDG_DATA_HOME", nullptr), home("HOME", "/home/p");
        const PathContext c = CurrentPathContext();
        EXPECT_FALSE(c.packageInCurrentDir);
        EXPECT_EQ(c.xdgConfigHome, "/x/config");
        EXPECT_EQ(c.xdgDataHome, "");
        EXPECT_EQ(c.home, "/home/p");
        // The test program lives in the build tree, which has no install tree beside it.
        EXPECT_EQ(c.programDir, std::filesystem::canonical("/proc/self/exe").parent_path().string());
        EXPECT_FALSE(c.installedPackageDir);
    }
    {
        // Without HOME, the home folder comes from the user's account entry.
        EnvVar home("HOME", nullptr);
        const passwd* account = getpwuid(getuid());
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(CurrentPathContext().home, account->pw_dir);
    }
    WriteFile("bix2.pak", "QV21");
    EXPECT_TRUE(CurrentPathContext().packageInCurrentDir);
}

TEST(Paths, OutsideAnInstallTreeEveryFileIsInTheCurrentDirectory) {
    TempDir dir;
    for (bool package : {false, true}) {
        SCOPED_TRACE(package ? "with bix2.pak" : "without bix2.pak");
        if (package) WriteFile("bix2.pak", "QV21");
        EXPECT_EQ(PackageFilePath(), "bix2.pak");
        EXPECT_EQ(ConfigFilePath("bix2.cfg"), "bix2.cfg");
        EXPECT_EQ(DataFilePath("debug.txt"), "debug.txt");
    }
    // The one entry is the bix2.pak of the second pass; a folder made while asking for a path
    // would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "no folder was made";
}

TEST(Paths, FoldersAreMadeWithTheirParentsForTheOwnerOnly) {
    TempDir dir;
    const std::string deep = (dir.path() / "a/b/bix2").string();
    ASSERT_TRUE(MakeFolders(deep));
    EXPECT_TRUE(MakeFolders(deep)) << "an existing folder is fine";
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    WriteFile("file", "x");
    // A plain file fails both as the folder itself and as a parent of it.
    EXPECT_FALSE(MakeFolders((dir.path() / "file").string()));
    EXPECT_FALSE(MakeFolders((dir.path() / "file/sub").string()));
}
