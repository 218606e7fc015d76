/*
 * Runs HistoryWindow for one record; windowContext() hands this function to the other windows as a
 * pointer.
 */
#include "moduleResources.h"
#include "zemo/data/TableFields.h"
#include "zemo/module/ProcedureFrame.h"
#include "zemo/module/Screens.h"
#include "zemo/windows/HistoryWindow.h"

namespace ZEMO {

// Subject holds its own strings, independent of the caller's buffers.
void QEL900(std::string_view table, std::int64_t record, std::string_view key) {
    enterProcedure<HistoryWindow>({"QEL900", &moduleResources(), "ZEMO$ZEMO900"}, tableField, windowContext(),
                                  HistoryWindow::Subject{std::string(table), record, std::string(key)});
}

} // namespace ZEMO
