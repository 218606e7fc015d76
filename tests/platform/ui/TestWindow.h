#pragma once

#include "platform/core/FieldRef.h"
#include "platform/core/Requests.h"
#include "platform/core/StoredDate.h"
#include "platform/data/TableDef.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

#include <string>

namespace platform {
class ErrorClass;
namespace data {
class FileManager;
}
} // namespace platform

namespace fixture {

#pragma pack(push, 1)
struct TestRecord {
    char CODIGO[5];
    platform::StoredDate FECHA;
    double IMPORTE;
    char NOTAS[9001];
    char OTRO[11];
};
#pragma pack(pop)

// The calling thread's own test record, as the module keeps its record buffers.
TestRecord& testRecord();
extern const platform::data::TableDef TST;

platform::FieldRef bindTestField(std::string_view use);

// The test window "P1$QUICKWINDOW" of resource TEST$TEST001. It reports what reached it in the
// second status bar section, where a test reads it through the display: the last accepted control,
// an alerted key, a message box's answer, the inner window's response. "?Diferir" posts an accepted
// event for the disabled "?Deshabilitado" and then shows a message box.
class TestWindow : public platform::ui::WindowManager {
public:
    TestWindow(platform::ui::Window& window, platform::Request request, platform::ErrorClass* reporter,
               platform::data::FileManager* file);

    platform::Level init() override;
    platform::Level kill() override;
    platform::Level takeAccepted() override;
    platform::Level takeWindowEvent() override;

private:
    void report(std::string text);

    platform::ErrorClass* m_reporter;
    platform::data::FileManager* m_file;
};

// Opens the test window on the calling thread and runs it; the procedure of the runtime's tests.
platform::Response runTestWindow(platform::Request request = platform::Request::None,
                                 platform::ErrorClass* reporter = nullptr,
                                 platform::data::FileManager* file = nullptr);

std::string responseName(platform::Response response);

} // namespace fixture
