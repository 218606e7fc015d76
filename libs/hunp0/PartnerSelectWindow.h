#pragma once

#include "libs/hunp0/PartnerSelectSetup.h"
#include "libs/tarv/PRORecord.h"
#include "platform/browse/BrowseClass.h"
#include "platform/browse/EntryLocatorClass.h"
#include "platform/browse/ListQueue.h"
#include "platform/data/ViewManager.h"
#include "platform/ui/WindowManager.h"

#include <array>

namespace HUNP0 {

// A window that lets the user pick one business partner: a list over PRO in the setup's order
// (limited to one category when the setup names one), an entry that positions it, "Seleccionar"
// and "Cancelar". It runs with the request in GlobalRequest and leaves its response in
// GlobalResponse: completed when a partner was picked, which is then the current PRO record of the
// calling thread. Only the select request can pick; for any other the window merely shows the
// partners and can only be left cancelled.
//
// It opens on the partner whose code the caller left in PRO:TERCERO, or, when no partner has that
// code, as near to it as the order allows.
class PartnerSelectWindow final : public platform::ui::WindowManager {
public:
    PartnerSelectWindow(platform::ui::Window& window, const PartnerSelectSetup& setup);

    platform::Level ask() override;
    platform::Level init() override;
    platform::Level kill() override;

private:
    // Makes the record to open on current: the partner with the code asked for, or a record that
    // holds only that code.
    void findAskedPartner();

    const PartnerSelectSetup& m_setup;
    platform::data::ViewManager m_view;
    platform::browse::ListQueue m_queue;
    platform::browse::BrowseClass m_list;
    platform::browse::EntryLocatorClass m_locator;
    std::array<char, sizeof(TARV::PRORecord::CATEGORIA)> m_category{};
    TARV::PRORecord m_asked{};
};

// Runs the lookup of `setup` on the calling thread, as a procedure of the library: GlobalRequest in,
// GlobalResponse out. A window definition that does not open is a fault of the build: it is logged
// and the response is cancelled.
void selectPartner(const PartnerSelectSetup& setup);

} // namespace HUNP0
