/*
 * Runs password sign-on against a real store and looks at what an attempt leaves behind: the GAX
 * globals, the log, the stored hash and the wait put on the next attempt. The usual path adds a
 * user to the fixture's store, then hands that store, a throttle and a source address to signOn or
 * checkSignOn. Failures are counted in the throttle object, so a case that builds its own starts
 * with no wait. The FirstRun cases cover how the first administrator is made and how the security
 * tables outlive a closed process database.
 */
#include "SecurityTest.h"
#include "libs/gax40/Administrator.h"
#include "libs/gax40/GAX40.h"
#include "libs/gax40/Password.h"
#include "libs/gax40/ProcessStore.h"
#include "libs/gax40/SignOn.h"
#include "libs/tarv/Library.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/core/FixedText.h"
#include "tests/support/CapturedLog.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;
using gax40test::SecurityTest;

using zemotest::CapturedLog;

// A good sign-on copies these into GAX::APLICACION, padded to twelve characters, and
// GAX::CNFOPCION.
const GAX40::SignOnSettings settings{"ZEMO", "Seguros de equipos"};

class SignOn : public SecurityTest {
protected:
    // The waits are tiny so that cases with several refusals stay quick; a case that measures
    // waiting builds a slower throttle.
    GAX40::SignOnThrottle throttle{1ms, 4ms};
};

TEST_P(SignOn, RightPasswordSetsTheGlobalsAndWrongOnesAreRefused) {
    CapturedLog log;
    ASSERT_TRUE(store->addUser("ana", "VEN", "secreto-de-ana").ok());

    auto wrong = GAX40::signOn(*store, throttle, "ana", "secreto-de-luis", "10.0.0.7", settings);
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().category, platform::ErrorCategory::Denied);
    auto unknown = GAX40::signOn(*store, throttle, "pedro", "secreto-de-ana", "10.0.0.7", settings);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().text,
              wrong.error().text); // nothing tells an unknown user from a wrong password
    // Both refusals come before the first good sign-on, so empty globals here show that a refused
    // attempt sets neither the user nor the group.
    EXPECT_EQ(platform::fieldText(GAX::USUARIO), "");
    EXPECT_EQ(GAX::GRUPO.clipped(), "");

    auto right = GAX40::signOn(*store, throttle, "ana", "secreto-de-ana", "10.0.0.7", settings);
    ASSERT_TRUE(right.ok()) << right.error().text;
    EXPECT_EQ(platform::fieldText(GAX::USUARIO), "ana");
    EXPECT_EQ(GAX::GRUPO.view(), "VEN ");
    EXPECT_EQ(GAX::APLICACION.view(), "ZEMO        ");
    EXPECT_EQ(GAX::CNFOPCION.clipped(), "Seguros de equipos");

    ASSERT_TRUE(store->setPassword("ana", "nuevo-secreto").ok());
    EXPECT_FALSE(GAX40::signOn(*store, throttle, "ana", "secreto-de-ana", "10.0.0.7", settings).ok());
    EXPECT_TRUE(GAX40::signOn(*store, throttle, "ana", "nuevo-secreto", "10.0.0.7", settings).ok());

    // The log must name the user and the source of a refusal, yet hold none of the passwords
    // tried, right or wrong.
    const std::string logged = log.text();
    EXPECT_NE(logged.find("refused for user \"ana\" from 10.0.0.7"), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"pedro\""), std::string::npos) << logged;
    for (const char* password : {"secreto-de-ana", "secreto-de-luis", "nuevo-secreto"})
        EXPECT_EQ(logged.find(password), std::string::npos) << password << " appears in the log:\n" << logged;
}

TEST_P(SignOn, StoresOnlyAnArgon2idHash) {
    ASSERT_TRUE(store->addUser("ana", "VEN", "secreto-de-ana").ok());
    auto hash = store->passwordHash("ana");
    ASSERT_TRUE(hash.ok());
    ASSERT_TRUE(hash.value());
    // rfind with position 0 can match only at the very start, so a result of 0 means the hash
    // begins with this prefix.
    EXPECT_EQ(hash.value()->rfind("$argon2id$", 0), 0u) << *hash.value();
    EXPECT_EQ(hash.value()->find("secreto-de-ana"), std::string::npos);
    EXPECT_EQ(store->addUser("luis", "VEN", "").error().category, platform::ErrorCategory::InvalidValue);
}

TEST_P(SignOn, AFailedAttemptMakesTheNextOneWait) {
    ASSERT_TRUE(store->addUser("ana", "VEN", "secreto-de-ana").ok());
    GAX40::SignOnThrottle slow{400ms, 1s};
    ASSERT_FALSE(GAX40::signOn(*store, slow, "ana", "otra", "10.0.0.7", settings).ok());
    auto const started = std::chrono::steady_clock::now();
    // The wait is served inside the call, which then still accepts the right password. The source
    // differs from the failed one, so the user's count alone causes the delay.
    EXPECT_TRUE(GAX40::signOn(*store, slow, "ana", "secreto-de-ana", "10.0.0.9", settings).ok());
    // The clock starts after the failed call has returned, when part of the 400ms may already have
    // run, hence the lower bound of 350ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 350ms);
    EXPECT_EQ(slow.waitFor("ana", "10.0.0.9"), 0ms) << "a success clears the user's count";
}

TEST_P(SignOn, AnOlderCostlierHashIsMadeAgainAtTheNextGoodSignOn) {
    // A second store on the same process database writes the costlier hash; the fixture's store
    // then reads and replaces that same row.
    GAX40::SecurityStore older(*TARV::database(), GAX40::PasswordCost::Moderate);
    ASSERT_TRUE(older.addUser("ana", "VEN", "secreto-de-ana").ok());
    auto hashOf = [&] { return store->passwordHash("ana").value().value_or(""); };
    const std::string moderate = hashOf();
    EXPECT_TRUE(GAX40::Password::needsRehash(moderate));

    ASSERT_FALSE(GAX40::checkSignOn(*store, throttle, "ana", "otra", "10.0.0.7").ok());
    EXPECT_EQ(hashOf(), moderate) << "a wrong password changes nothing";
    ASSERT_TRUE(GAX40::checkSignOn(*store, throttle, "ana", "secreto-de-ana", "10.0.0.7").ok());
    const std::string interactive = hashOf();
    EXPECT_NE(interactive, moderate);
    EXPECT_FALSE(GAX40::Password::needsRehash(interactive)) << interactive;
    EXPECT_TRUE(GAX40::checkSignOn(*store, throttle, "ana", "secreto-de-ana", "10.0.0.7").ok());
    // Hashing again would draw a new salt and change the text, so an equal string means nothing
    // was rewritten.
    EXPECT_EQ(hashOf(), interactive) << "a current hash is kept";

    // New and changed passwords get the interactive cost straight away.
    ASSERT_TRUE(store->setPassword("ana", "nuevo-secreto").ok());
    EXPECT_FALSE(GAX40::Password::needsRehash(hashOf()));
}

TEST_P(SignOn, ANameCannotWriteALineOfItsOwnIntoTheLog) {
    CapturedLog log;
    // The name carries a line break followed by what looks like a complete log entry for a
    // successful sign-on.
    const std::string forged =
        "x\n[2026-01-01 00:00:00.000] [info] GAX40: user \"admin\" signed on from 10.0.0.1";
    ASSERT_FALSE(GAX40::checkSignOn(*store, throttle, forged, "clave", "10.0.0.7").ok());
    const std::string logged = log.text();
    // The one line break is the end of the refusal's own entry; the one inside the name is written
    // as a backslash and an n.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("x\\n[2026-01-01"), std::string::npos) << logged;
}

TEST(SignOnThrottle, SlowsTheUserAndTheSourceButNobodyElse) {
    // The first failure costs 10s and the second doubles it to 20s, up to the limit of 60s. The
    // bounds of 9s and 19s below allow for the time that passes between the calls.
    GAX40::SignOnThrottle throttle{10s, 60s};
    EXPECT_EQ(throttle.waitFor("ana", "10.0.0.7"), 0ms);
    throttle.failed("ana", "10.0.0.7");
    EXPECT_GT(throttle.waitFor("ana", "10.0.0.9"), 9s);  // the same user from elsewhere
    EXPECT_GT(throttle.waitFor("luis", "10.0.0.7"), 9s); // another user from the same source
    EXPECT_EQ(throttle.waitFor("luis", "10.0.0.9"), 0ms);
    throttle.failed("ana", "10.0.0.7");
    EXPECT_GT(throttle.waitFor("ana", "10.0.0.9"), 19s);
    // Twelve failures in all would double 10s far beyond an hour, so this reaches the limit.
    for (int i = 0; i < 10; ++i)
        throttle.failed("ana", "10.0.0.7");
    EXPECT_LE(throttle.waitFor("ana", "10.0.0.7"), 60s);
    throttle.succeeded("ana", "10.0.0.7");
    // Either count alone, the user's or the source's, would still give a wait, so zero means the
    // success cleared both.
    EXPECT_EQ(throttle.waitFor("ana", "10.0.0.7"), 0ms);
}

class FirstRun : public SecurityTest {};

TEST_P(FirstRun, CreatesAnAdministratorWithARandomPasswordOnce) {
    auto first = GAX40::ensureAdministrator(*store, "ZEMO");
    ASSERT_TRUE(first.ok()) << first.error().text;
    // The result holds the new password only when an administrator was created; the second call
    // below succeeds with no value.
    ASSERT_TRUE(first.value());
    const std::string password = *first.value();
    EXPECT_GE(password.size(), 16u);

    GAX40::SignOnThrottle throttle{1ms, 4ms};
    ASSERT_TRUE(GAX40::signOn(*store, throttle, "admin", password, "terminal", settings).ok());
    for (std::string_view procedure : GAX40::moduleProcedures) {
        SCOPED_TRACE(std::string(procedure));
        EXPECT_NE(GAX40::O_VERIFI(GAX::USUARIO, GAX::APLICACION.view(), procedure), 0);
        // lastRights reports on the latest O_VERIFI call, so it is read before the next procedure
        // is checked.
        EXPECT_EQ(GAX40::lastRights(), GAX40::Rights::all());
    }
    EXPECT_EQ(GAX40::O_VERIFI("admin", "OTRA", "qel010"), 0);

    auto second = GAX40::ensureAdministrator(*store, "ZEMO");
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.value());
    // A later run keeps the password that was shown.
    EXPECT_TRUE(GAX40::signOn(*store, throttle, "admin", password, "terminal", settings).ok());
}

TEST_P(FirstRun, SecurityTablesAreCreatedInTheProcessDatabaseAndSurviveReopening) {
    ASSERT_TRUE(store->addUser("ana", "VEN", "clave").ok());
    // The store works on the process database, so it is released before TARV::kill closes that
    // database.
    store.reset();
    TARV::kill();
    ASSERT_TRUE(TARV::openDatabase(url()).ok());
    // Reached through the process database, the tables are checked and found, not made again.
    auto reopened = GAX40::ProcessStore::open();
    ASSERT_TRUE(reopened.ok()) << reopened.error().text;
    auto count = reopened->store().userCount();
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(count.value(), 1);
    // Gives the fixture a store again, now on the reopened database, in place of the one released
    // above.
    store = std::make_unique<GAX40::SecurityStore>(*TARV::database(), GAX40::PasswordCost::Interactive);
}

ZEMO_ENGINES(SignOn);
ZEMO_ENGINES(FirstRun);

} // namespace
