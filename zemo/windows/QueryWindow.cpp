#include "zemo/windows/QueryWindow.h"

#include "libs/tarv/RequestGlobals.h"
#include "platform/core/FixedText.h"
#include "zemo/data/TableFields.h"

namespace ZEMO {

QueryWindow::QueryWindow(platform::ui::Window& window, ProcedureLocals& locals,
                         std::span<const std::unique_ptr<platform::data::ViewManager>> views,
                         const WindowContext& context, const BrowseSetup& setup, QueryLookup lookup)
    : BrowseWindow(window, locals, views, context, setup), m_lookup(std::move(lookup)) {
    setRangeLimit({platform::FieldType::Text, m_limit, sizeof m_limit});
}

platform::Level QueryWindow::takeAccepted() {
    platform::Level const level = BrowseWindow::takeAccepted();
    if (m_lookup.button.empty() || accepted() != number(m_lookup.button))
        return level;
    (void)update();
    GlobalRequest = platform::Request::Select;
    m_lookup.procedure();
    // Only a choice changes the code: closing the lookup otherwise leaves the list as it was, even
    // though the lookup's own list moved the current record while the user browsed it.
    if (!m_lookup.chosen.empty() && GlobalResponse == platform::Response::Completed) {
        platform::FieldRef chosen = tableField(m_lookup.chosen);
        platform::copyToField(m_limit, chosen.text());
    }
    (void)reset(false);
    return level;
}

} // namespace ZEMO
