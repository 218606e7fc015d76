#pragma once

#include "platform/ui/WindowManager.h"

#include <string>
#include <string_view>

namespace GAX40 {

// Shows a technical sheet, read-only, until the user closes it.
class SheetWindow : public platform::ui::WindowManager {
public:
    SheetWindow(platform::ui::Window& window, std::string_view sheetName);

    platform::Level init() override;

private:
    std::string m_sheetName;
};

// Shows the sheet of `procedure` of `module` of `application` on the calling thread, titled with
// `sheetName`; says so in a message box when the procedure has none.
void showSheet(std::string_view sheetName, std::string_view application, std::string_view module,
               std::string_view procedure);

} // namespace GAX40
