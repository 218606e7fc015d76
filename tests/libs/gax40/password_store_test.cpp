// Where the password hashes live: apart from the tables a session process reads (a file of mode
// 0600 beside an SQLite database, a table the sessions' role is refused on PostgreSQL), and how an
// older database that kept them in GAXUSU is moved there without anyone losing their sign-on.

#include "SecurityTest.h"
#include "libs/gax40/Password.h"
#include "libs/gax40/PasswordFile.h"
#include "libs/gax40/SessionRole.h"
#include "libs/gax40/SignOn.h"
#include "libs/gax40/Tables.h"
#include "libs/tarv/Library.h"
#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/Statement.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using gax40test::SecurityTest;
namespace fs = std::filesystem;

// Each test runs once per engine, named by GetParam; a test that concerns one engine skips itself
// on the other.
class PasswordStore : public SecurityTest {
protected:
    bool sqlite() const { return std::string(GetParam()) == "sqlite"; }

    // Runs `sql` on the test's database, as an older program would have written it.
    void execute(const std::string& sql) {
        // A failed ASSERT leaves only this helper: the failure is recorded and the calling test
        // runs on.
        auto connected = TARV::database()->connection();
        ASSERT_TRUE(connected.ok()) << connected.error().text;
        auto ran = connected.value()->execute(sql);
        ASSERT_TRUE(ran.ok()) << ran.error().text << "\n" << sql;
    }
    // Gives the first column of the first row, or -1 on failure, which no count can equal. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::int64_t count(const std::string& sql) {
        auto connected = TARV::database()->connection();
        auto statement = connected.value()->prepare(sql);
        EXPECT_TRUE(statement.ok()) << statement.error().text;
        if (!statement)
            return -1;
        auto row = statement.value()->step();
        EXPECT_TRUE(row.ok() && row.value()) << sql;
        return row.ok() && row.value() ? statement.value()->integer(0) : -1;
    }
    // Any error counts as not signed on, a wrong password as much as a store that could not be
    // read.
    bool signsOn(std::string_view user, std::string_view password) {
        auto checked = GAX40::checkSignOn(*store, throttle, user, password, "10.0.0.7");
        return checked.ok();
    }

    // Both durations are zero, as the tests try wrong passwords on purpose and sign on with the
    // right one straight after.
    GAX40::SignOnThrottle throttle{0ms, 0ms};
};

TEST_P(PasswordStore, AnOlderDatabaseIsMovedAndEveryoneStillSignsOn) {
    auto anaHash = GAX40::Password::hash("secreto-de-ana", GAX40::PasswordCost::Interactive);
    auto oldLuis = GAX40::Password::hash("vieja-de-luis", GAX40::PasswordCost::Interactive);
    ASSERT_TRUE(anaHash.ok() && oldLuis.ok());
    // As an older program left them: the hashes in GAXUSU. Luis changed his password since, with a
    // program that keeps it apart, so the hash there is the newer one.
    execute("INSERT INTO \"GAXUSU\" (\"NOMBRE\", \"GRUPO\", \"CLAVE\") VALUES ('ana', 'VEN', '" +
            anaHash.value() + "'), ('luis', 'VEN', '" + oldLuis.value() + "')");
    auto newLuis = GAX40::Password::hash("nueva-de-luis", GAX40::PasswordCost::Interactive);
    // Only luis gets a hash in the password store; ana's is still in GAXUSU alone, so she cannot
    // sign on until the move. The name is qualified because the fixture is called PasswordStore
    // too.
    ASSERT_TRUE(GAX40::PasswordStore::of(*TARV::database())->setHash("luis", newLuis.value()).ok());
    EXPECT_FALSE(signsOn("ana", "secreto-de-ana")) << "a hash is read from the password store only";

    // The second round finds the hashes already moved and must change nothing: moving has to be
    // repeatable at every start.
    for (int start = 0; start < 2; ++start) {
        auto moved = store->moveHashesOut();
        ASSERT_TRUE(moved.ok()) << moved.error().text;
        EXPECT_EQ(count("SELECT count(*) FROM \"GAXUSU\" WHERE \"CLAVE\" <> ''"), 0) << "start " << start;
        EXPECT_TRUE(signsOn("ana", "secreto-de-ana")) << "start " << start;
        EXPECT_FALSE(signsOn("ana", "otra")) << "start " << start;
        EXPECT_TRUE(signsOn("luis", "nueva-de-luis")) << "start " << start;
        EXPECT_FALSE(signsOn("luis", "vieja-de-luis")) << "the older hash took the newer one's place";
    }
}

TEST_P(PasswordStore, TheSessionsTablesHoldNoHash) {
    ASSERT_TRUE(store->addUser("ana", "VEN", "secreto-de-ana").ok());
    // Covers both ways a hash is written, with a new user and with a changed password.
    ASSERT_TRUE(store->setPassword("ana", "nuevo-secreto").ok());
    EXPECT_EQ(count("SELECT count(*) FROM \"GAXUSU\" WHERE \"CLAVE\" <> ''"), 0);
    auto hash = store->passwordHash("ana");
    ASSERT_TRUE(hash.ok() && hash.value()) << "no hash stored";
    // rfind from position 0 can match only at the start, so this asks whether the hash begins with
    // the prefix.
    EXPECT_EQ(hash.value()->rfind("$argon2id$", 0), 0u) << *hash.value();
    EXPECT_TRUE(signsOn("ana", "nuevo-secreto"));
    EXPECT_FALSE(store->passwordHash("pedro").value()) << "an unknown user has no hash";
}

// The file beside an SQLite database: the gateway's alone.
TEST_P(PasswordStore, TheFileBesideAnSQLiteDatabaseIsOnlyItsOwners) {
    if (!sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the hashes in a table";
    ASSERT_TRUE(store->addUser("ana", "VEN", "secreto-de-ana").ok());
    fs::path const file = GAX40::PasswordFile::besideDatabase(TARV::database()->file());
    struct stat found {};
    // lstat does not follow links, so a link in the file's place would fail the regular file
    // check.
    ASSERT_EQ(::lstat(file.c_str(), &found), 0) << file;
    EXPECT_TRUE(S_ISREG(found.st_mode));
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so the mode must
    // be exactly 0600.
    EXPECT_EQ(found.st_mode & 07777, 0600u);
    EXPECT_EQ(found.st_uid, ::geteuid());
    if (::geteuid() != 0)
        return;
    // As root the test can be the sessions' user too: it may not open the file.
    pid_t child = ::fork();
    if (child == 0) {
        // Groups go first and the user id last, since a process that has given up root may no
        // longer change its groups. The raw calls affect the calling thread alone, which is enough
        // in a forked child with its single thread.
        if (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setresgid, 65534, 65534, 65534) != 0 ||
            ::syscall(SYS_setresuid, 65534, 65534, 65534) != 0)
            ::_exit(2);
        // Exit code 0 means refused for lack of permission, 1 opened or failed otherwise, such as
        // a missing file, and 2 that the user could not be changed.
        int fd = ::open(file.c_str(), O_RDONLY);
        ::_exit(fd < 0 && errno == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another user opened the password file";
}

// On PostgreSQL a session connects with a role of its own, granted everything but the hashes.
TEST_P(PasswordStore, ASessionsRoleReadsTheUsersButNoHash) {
    if (sqlite())
        GTEST_SKIP() << "an SQLite database has no roles";
    ASSERT_TRUE(store->addUser("ana", "VEN", "secreto-de-ana").ok());
    // Roles belong to the whole server: one of this test's own, short enough for a name.
    std::string const role = "sesion_" + std::to_string(std::hash<std::string>{}(schema()) % 1000000007);
    // The role may be left from an earlier run and CREATE ROLE has no IF NOT EXISTS, hence the
    // block. The remainder has at most 10 digits, so the name stays within 17 characters, and it
    // needs no quotes.
    execute("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '" + role +
            "') THEN CREATE ROLE " + role + " LOGIN; END IF; END $$");
    // The same server and schema, as the role: the URL's user is the only change.
    std::string sessionUrl = url();
    std::size_t const at = sessionUrl.find('@');
    std::size_t const user = sessionUrl.find("://") + 3;
    ASSERT_NE(at, std::string::npos) << "the test server's URL names no user";
    sessionUrl.replace(user, at - user, role);

    auto prepared = GAX40::prepareSessionRole(*TARV::database(), sessionUrl);
    ASSERT_TRUE(prepared.ok()) << prepared.error().text;
    EXPECT_EQ(prepared.value(), role);
    auto gatewaysOwn = GAX40::prepareSessionRole(*TARV::database(), url());
    ASSERT_FALSE(gatewaysOwn.ok()) << "the gateway's own role was taken for a session's";
    EXPECT_EQ(gatewaysOwn.error().category, platform::ErrorCategory::InvalidValue);

    // A second database beside the process one, connected as the role; it is declared before the
    // store that uses it and so outlives it.
    auto session = platform::data::Database::open(sessionUrl, GAX40::Tables::dictionary());
    ASSERT_TRUE(session.ok()) << session.error().text;
    GAX40::SecurityStore sessions(*session.value());
    auto opened = sessions.createTables();
    ASSERT_TRUE(opened.ok()) << "a session opens a database that has its tables: " << opened.error().text;
    auto ana = sessions.findUser("ana");
    ASSERT_TRUE(ana.ok()) << ana.error().text;
    EXPECT_TRUE(ana.value().has_value()) << "a session reads the users";
    // The refusal must arrive as an error: an empty result would look like a user without a hash.
    auto hash = sessions.passwordHash("ana");
    ASSERT_FALSE(hash.ok()) << "a session read a hash";
    EXPECT_EQ(hash.error().category, platform::ErrorCategory::Denied) << hash.error().text;
    EXPECT_FALSE(sessions.setPassword("ana", "de-la-sesion").ok()) << "a session changed a hash";
    // Checked through the gateway's store: the session's refused change left the old password
    // working.
    EXPECT_TRUE(signsOn("ana", "secreto-de-ana"));
}

ZEMO_ENGINES(PasswordStore);

// The file's own rules: what it holds comes back whole, and a file anybody else could have put
// there is never read.
class PasswordFileTest : public ::testing::Test {
protected:
    // Declared before `file`, whose initializer uses it.
    test_support::TempFolder folder{"gax40_password_file"};
    fs::path file = folder / "zemo.credentials";
};

TEST_F(PasswordFileTest, NamesOfAnyBytesComeBackAsTheyWere) {
    GAX40::PasswordFile store(file);
    // Tab and line break are what the file separates its entries with, and % starts an escape. A
    // "%41" written unescaped would come back as "A".
    const std::vector<std::string> names = {"ana", "jos\xe9", "con espacio", "tab\tnueva\nl%nea", "%41"};
    // The hash carries the name's first two bytes, "$argon2id$an" for ana, so entries that got
    // swapped would show.
    for (const std::string& name : names)
        ASSERT_TRUE(store.setHash(name, "$argon2id$" + name.substr(0, 2)).ok()) << name;
    // A second object has to get its answers from the file, not from anything the first one kept.
    GAX40::PasswordFile again(file);
    for (const std::string& name : names) {
        auto hash = again.hashOf(name);
        ASSERT_TRUE(hash.ok() && hash.value()) << name;
        EXPECT_EQ(*hash.value(), "$argon2id$" + name.substr(0, 2)) << name;
    }
    EXPECT_FALSE(again.hashOf("A").value()) << "%41 is a name of its own";
    ASSERT_TRUE(again.removeHash("ana").ok());
    EXPECT_FALSE(again.hashOf("ana").value());
    // The second argument is the hash expected to be there. It is not, so the call succeeds
    // without changing anything, as the next line shows.
    EXPECT_TRUE(again.replaceHash("%41", "otro", "$argon2id$zz").ok());
    EXPECT_EQ(*again.hashOf("%41").value(), "$argon2id$%4") << "replaced though the hash was another";
}

TEST_F(PasswordFileTest, AFileOthersCouldHaveWrittenOrAMangledOneIsRefused) {
    ASSERT_TRUE(GAX40::PasswordFile(file).setHash("ana", "$argon2id$a").ok());
    // A good copy, used to restore the file for each case and as the target of the link, so that
    // case is refused for being a link and not for its content.
    fs::path const real = folder / "real";
    fs::copy_file(file, real);
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // In the two cases with a bad line ana's own line is still intact, yet looking her up must
    // fail: one bad line condemns the whole file.
    const std::vector<Case> cases = {
        {"readable by the group",
         [&] { fs::permissions(file, fs::perms::group_read, fs::perm_options::add); }},
        {"writable by others",
         [&] { fs::permissions(file, fs::perms::others_write, fs::perm_options::add); }},
        {"a link",
         [&] {
             fs::remove(file);
             fs::create_symlink(real, file);
         }},
        {"a line without a tab", [&] { std::ofstream(file, std::ios::app) << "luis\n"; }},
        {"a broken escape", [&] { std::ofstream(file, std::ios::app) << "lu%4\t$argon2id$b\n"; }},
        {"a folder",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         }},
    };
    for (const Case& c : cases) {
        // remove_all also clears the folder of the last case and removes a link without touching
        // its target `real`. The copy would fail if something were still there.
        fs::remove_all(file);
        fs::copy_file(real, file);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        c.make();
        GAX40::PasswordFile store(file);
        EXPECT_FALSE(store.hashOf("ana").ok()) << c.what;
        // Writing is refused as well as reading, so a bad file is not quietly replaced by adding a
        // user.
        EXPECT_FALSE(store.setHash("luis", "$argon2id$l").ok()) << c.what << ": written over";
    }
    // Giving a file away takes root, and root can open it whoever owns it, so the refusal has to
    // come from PasswordFile's own check.
    if (::geteuid() == 0) {
        fs::remove_all(file);
        fs::copy_file(real, file);
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(GAX40::PasswordFile(file).hashOf("ana").ok()) << "a file of another user was read";
    }
    fs::remove_all(file);
    // A missing file is a success without a value, unlike the refused files above, which give an
    // error.
    EXPECT_FALSE(GAX40::PasswordFile(file).hashOf("ana").value()) << "no file: no hashes";
}

} // namespace
