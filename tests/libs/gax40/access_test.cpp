#include "SecurityTest.h"
#include "libs/gax40/GAX40.h"
#include "libs/tarv/SecurityGlobals.h"

#include <thread>

namespace {

using GAX40::Rights;
using GAX40::Subject;
using gax40test::SecurityTest;

class AccessCheck : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(store->addUser("ana", "VEN", "clave-ana").ok());
        ASSERT_TRUE(store->addUser("luis", "VEN", "clave-luis").ok());
        // The group may run qel010 with add and change; ana has her own grant on it, luis not.
        ASSERT_TRUE(store->grant("ZEMO", "qel010", Subject::Group, "VEN", true, {1, 1, 0, 0}).ok());
        ASSERT_TRUE(store->grant("ZEMO", "qel010", Subject::User, "ana", true, {0, 0, 0, 1}).ok());
        // ana's own refusal of qel015 wins over the group's grant.
        ASSERT_TRUE(store->grant("ZEMO", "qel015", Subject::Group, "VEN", true, {1, 1, 1, 0}).ok());
        ASSERT_TRUE(store->grant("ZEMO", "qel015", Subject::User, "ana", false, {}).ok());
        ASSERT_TRUE(store->grant("ZEMO", "qel020", Subject::User, "luis", true, {0, 1, 1, 0}).ok());
    }
};

Rights globalRights() {
    return {GAX::A_ADI, GAX::A_MOD, GAX::A_BOR, GAX::A_VERONLY};
}

struct Case {
    const char* user;
    const char* application;
    const char* procedure;
    bool allowed;
    Rights rights;
};

TEST_P(AccessCheck, UserGrantWinsOverGroupAndRefusalsClearTheRights) {
    const Case cases[] = {
        {"luis", "ZEMO", "qel010", true, {1, 1, 0, 0}}, // the group's grant
        {"ana", "ZEMO", "qel010", true, {0, 0, 0, 1}},  // her own grant, not the group's
        {"ana", "ZEMO", "qel015", false, {}},           // her own refusal, not the group's grant
        {"luis", "ZEMO", "qel015", true, {1, 1, 1, 0}}, //
        {"luis", "ZEMO", "qel020", true, {0, 1, 1, 0}}, // a user grant without a group grant
        {"ana", "ZEMO", "qel020", false, {}},           // nobody granted it to her or her group
        {"luis", "OTRA", "qel010", false, {}},          // grants belong to one application
        {"pedro", "ZEMO", "qel010", false, {}},         // unknown user
        {"", "ZEMO", "qel010", false, {}},              // nobody signed on
        {"luis", "ZEMO", "QEL010", false, {}},          // names compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.application + " " + c.procedure);
        GAX::A_ADI = GAX::A_MOD = GAX::A_BOR = GAX::A_VERONLY = 7; // stale rights of an earlier call
        EXPECT_EQ(GAX40::O_VERIFI(c.user, c.application, c.procedure) != 0, c.allowed);
        EXPECT_EQ(globalRights(), c.rights);
        EXPECT_EQ(GAX40::lastRights(), c.rights);
    }
}

TEST_P(AccessCheck, TakesTheGlobalsAsTheyAreWithTheirPadding) {
    GAX::APLICACION = "ZEMO";
    GAX::PROCESO = "qel020";
    std::copy_n("luis", 5, GAX::USUARIO);
    EXPECT_NE(GAX40::O_VERIFI(GAX::USUARIO, GAX::APLICACION.view(), GAX::PROCESO.view()), 0);
    EXPECT_EQ(globalRights(), (Rights{0, 1, 1, 0}));
}

TEST_P(AccessCheck, EachThreadKeepsTheRightsOfItsOwnCall) {
    ASSERT_NE(GAX40::O_VERIFI("ana", "ZEMO", "qel010"), 0);
    std::thread other([] { EXPECT_NE(GAX40::O_VERIFI("luis", "ZEMO", "qel015"), 0); });
    other.join();
    // The shared bytes hold the other thread's answer; this thread still reads its own.
    EXPECT_EQ(globalRights(), (Rights{1, 1, 1, 0}));
    EXPECT_EQ(GAX40::lastRights(), (Rights{0, 0, 0, 1}));
}

TEST_P(AccessCheck, RevokingAUsersGrantFallsBackToTheGroup) {
    auto revoked = store->revoke("ZEMO", "qel015", Subject::User, "ana");
    ASSERT_TRUE(revoked.ok());
    EXPECT_TRUE(revoked.value());
    EXPECT_NE(GAX40::O_VERIFI("ana", "ZEMO", "qel015"), 0);
    EXPECT_EQ(GAX40::lastRights(), (Rights{1, 1, 1, 0}));

    auto again = store->revoke("ZEMO", "qel015", Subject::User, "ana");
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.value());
    ASSERT_TRUE(store->revoke("ZEMO", "qel015", Subject::Group, "VEN").ok());
    EXPECT_EQ(GAX40::O_VERIFI("ana", "ZEMO", "qel015"), 0);
}

TEST_P(AccessCheck, GrantingAgainReplacesTheRights) {
    ASSERT_TRUE(store->grant("ZEMO", "qel010", Subject::Group, "VEN", true, {0, 0, 1, 0}).ok());
    EXPECT_NE(GAX40::O_VERIFI("luis", "ZEMO", "qel010"), 0);
    EXPECT_EQ(GAX40::lastRights(), (Rights{0, 0, 1, 0}));
    auto listed = store->grants("ZEMO", "qel010");
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->size(), 2u);
}

TEST_P(AccessCheck, RefusesNamesLongerThanTheirFields) {
    EXPECT_EQ(store->addUser(std::string(33, 'x'), "VEN", "clave").error().category,
              platform::ErrorCategory::InvalidValue);
    EXPECT_EQ(store->addUser("maria", "VENTAS", "clave").error().category,
              platform::ErrorCategory::InvalidValue);
    EXPECT_EQ(store->grant("ZEMO", std::string(26, 'q'), Subject::Group, "VEN", true, {}).error().category,
              platform::ErrorCategory::InvalidValue);
    EXPECT_EQ(store->addUser("ana", "VEN", "otra").error().category, platform::ErrorCategory::DuplicateKey);
}

ZEMO_ENGINES(AccessCheck);

} // namespace
