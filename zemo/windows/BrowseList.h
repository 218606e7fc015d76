#pragma once

#include "platform/browse/BrowseClass.h"
#include "platform/browse/LocatorClass.h"
#include "zemo/security/SecuredList.h"
#include "zemo/windows/BrowseSetup.h"

#include <memory>
#include <vector>

namespace ZEMO {

// A list of a browse: the platform's list with the orders, ranges, locators and fields its setup
// gives, open to the rights step. Bound to a sheet, it takes the order of the chosen tab on every
// reset (the last order added for a tab that names none), so choosing a tab re-sorts at once.
class BrowseList final : public platform::browse::BrowseClass, public SecuredList {
public:
    explicit BrowseList(const ListSetup& setup) : m_setup(setup) {}

    const ListSetup& setup() const { return m_setup; }

    // Adds the setup's sort orders with their ranges and locators, and its fields. `limit` is the
    // window's value that single-value ranges compare with.
    void addOrdersAndFields(platform::FieldRef limit = {});

    platform::Level resetSort(bool force) override;
    std::vector<std::string> displayRow(const platform::browse::ListQueue& queue,
                                        std::size_t row) const override;
    std::string rowTip(const platform::browse::ListQueue& queue, std::size_t row) const override;
    std::string rowStyle(const platform::browse::ListQueue& queue, std::size_t row) const override;

    // Offers the record of changes of the highlighted row, shown by `history`.
    void offerHistoryThrough(void (*history)(std::string_view, std::int64_t, std::string_view));
    platform::Level takeHistory() override;

    void withdraw(platform::ui::ListAction action) override { BrowseClass::withdraw(action); }
    void removePopup() override { popup().kill(); }

private:
    std::vector<std::string> rowWithDaysLeft(const platform::browse::ListQueue& queue, std::size_t row) const;

    ListSetup m_setup;
    void (*m_history)(std::string_view, std::int64_t, std::string_view) = nullptr;
    std::vector<std::unique_ptr<platform::browse::LocatorClass>> m_locators;
};

} // namespace ZEMO
