// What a gateway run as root hands to the sessions' user, and its check that the sessions reach
// what they open. Runs only as root.

#include "host/gateway/SessionData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SessionDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "runs only as root: the gateway hands data over only when it runs as root";
        auto chosen = host::gateway::chooseSessionUser("nobody");
        ASSERT_TRUE(chosen.ok()) << chosen.error().text;
        user = chosen->value();
        root = fs::temp_directory_path() / ("zemo-session-data-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "datos" / "usuarios");
        fs::create_directories(root / "privado");
        // Root owns this folder and only its owner has permissions, so "nobody" can neither list
        // nor enter it. The second test relies on that.
        fs::permissions(root / "privado", fs::perms::owner_all);
    }
    // This runs even when SetUp skips the test; root is still empty then, and nothing is removed.
    void TearDown() override {
        if (!root.empty())
            fs::remove_all(root);
    }

    // lstat reads a link itself and not its target, so the link zemo.sqlite-shm and the file it
    // points at are checked apart.
    static uid_t ownerOf(const fs::path& path) {
        struct stat found {};
        EXPECT_EQ(::lstat(path.c_str(), &found), 0) << path;
        return found.st_uid;
    }

    host::gateway::SessionUser user;
    fs::path root;
};

TEST_F(SessionDataTest, TheSessionsGetTheirDataAndNothingALinkPointsAt) {
    fs::path data = root / "datos";
    fs::path outside = root / "privado" / "secreto";
    std::ofstream(outside) << "x";
    for (const char* name : {"zemo.sqlite", "zemo.sqlite-wal", "usuarios/ana.INI", "zemo.credentials"})
        std::ofstream(data / name) << "x";
    // Planted by a session: a link to a file of root's, and a second name of one.
    fs::create_symlink(outside, data / "zemo.sqlite-shm");
    // Both names share one inode, so handing over usuarios/otro.INI would also change the owner of
    // zemo.credentials. That file keeping owner 0 shows that the second name was passed over.
    fs::create_hard_link(data / "zemo.credentials", data / "usuarios" / "otro.INI");

    ASSERT_TRUE(host::gateway::handDataTo(user, data, data / "zemo.sqlite").ok());

    struct Case {
        fs::path path;
        uid_t owner;
    };
    // Root made everything here, so owner 0 means left alone and user.uid means handed over.
    for (const Case& c : {Case{data, user.uid}, Case{data / "zemo.sqlite", user.uid},
                          Case{data / "zemo.sqlite-wal", user.uid}, Case{data / "usuarios", user.uid},
                          Case{data / "usuarios" / "ana.INI", user.uid}, Case{data / "zemo.sqlite-shm", 0},
                          Case{outside, 0}, Case{data / "zemo.credentials", 0}})
        EXPECT_EQ(ownerOf(c.path), c.owner) << c.path;
}

TEST_F(SessionDataTest, AFolderTheSessionsCannotReachIsNamedWhenTheGatewayStarts) {
    EXPECT_TRUE(
        host::gateway::checkSessionReaches(user, {{"/bin/sh", X_OK}, {root / "datos", R_OK | X_OK}}).ok());
    // The folder that fails stands between two programs that pass, so the error has to pick out
    // the failing path, not just the first or last one.
    auto refused = host::gateway::checkSessionReaches(
        user, {{"/bin/sh", X_OK}, {root / "privado", R_OK | W_OK | X_OK}, {"/bin/true", X_OK}});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().text.find((root / "privado").string()), std::string::npos)
        << refused.error().text;
    EXPECT_NE(refused.error().text.find("nobody"), std::string::npos) << refused.error().text;
}

} // namespace
