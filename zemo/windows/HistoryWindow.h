#pragma once

#include "zemo/windows/ModuleWindow.h"

#include <cstdint>
#include <string>

namespace ZEMO {

// QEL900, "Historial de Cambios": the record of changes of one record, newest first, one line per
// field that changed: when (local time), who, what was done, and the field's value before and after.
// It only shows; who may open it is the security name "qel900". The newest `shownEntries` entries
// are shown, so a record changed very often still opens at once.
class HistoryWindow final : public ModuleWindow {
public:
    // The record: its table's prefix ("POL"), its row id, and its key as the user knows it.
    struct Subject {
        std::string table;
        std::int64_t record = 0;
        std::string key; // Windows-1252
    };

    HistoryWindow(platform::ui::Window& window, ProcedureLocals& locals, const WindowContext& context,
                  Subject subject);

    platform::Level init() override;
    platform::Level kill() override;

    static constexpr std::size_t shownEntries = 500;

private:
    void fill();

    Subject m_subject;
};

} // namespace ZEMO
