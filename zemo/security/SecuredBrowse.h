#pragma once

#include "platform/browse/BrowseClass.h"
#include "zemo/security/SecuredList.h"

namespace ZEMO {

// A list object of a browse as the rights step sees it: withdrawing goes to the list, which then
// neither offers nor performs the action, and removing the context menu kills the list's popup.
class SecuredBrowse final : public SecuredList {
public:
    explicit SecuredBrowse(platform::browse::BrowseClass& browse) : m_browse(&browse) {}

    void withdraw(platform::ui::ListAction action) override { m_browse->withdraw(action); }
    void removePopup() override { m_browse->popup().kill(); }

private:
    platform::browse::BrowseClass* m_browse;
};

} // namespace ZEMO
