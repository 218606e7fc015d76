// The rights step on a platform list object.

#include "platform/browse/BrowseClass.h"
#include "zemo/security/SecuredBrowse.h"

#include <gtest/gtest.h>

using platform::ui::ListAction;

namespace {

// Withdrawing Change must leave Insert and Delete on offer and the popup alive. The popup is
// killed by removePopup alone, so a caller that wants both effects has to make both calls.
TEST(SecuredBrowse, WithdrawsFromTheListAndKillsItsPopup) {
    platform::browse::BrowseClass browse;
    browse.insertControl = 3;
    browse.changeControl = 4;
    browse.deleteControl = 5;
    ZEMO::SecuredBrowse secured(browse);
    secured.withdraw(ListAction::Change);
    EXPECT_TRUE(browse.offers(ListAction::Insert));
    EXPECT_FALSE(browse.offers(ListAction::Change));
    EXPECT_TRUE(browse.offers(ListAction::Delete));
    EXPECT_FALSE(browse.popup().killed());
    secured.removePopup();
    EXPECT_TRUE(browse.popup().killed());
}

} // namespace
