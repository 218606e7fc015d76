/*
 * Provides the record, table and window that the UI tests run against. runTestWindow opens the
 * window definition with bindTestField, which ties its entries to the calling thread's record, and
 * hands the window to a TestWindow to run. init sets up the controls, plus the update file if
 * there is one; accepted controls and alerted keys then leave a text in the status bar. Because
 * the record is per thread, binding, running and checking the fields must happen on one thread.
 */
#include "TestWindow.h"

#include "platform/services/ErrorClass.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/MessageBox.h"
#include "testResources.h"

#include <cstddef>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

namespace fixture {

namespace {
// Starts zeroed on each thread and dies with it, so an address bound to it must not outlive the
// thread.
thread_local TestRecord t_record{};
}

TestRecord& testRecord() {
    return t_record;
}

// The table below repeats these offsets by hand. The build stops if a field moves: 5 + 4 = 9, 9 +
// 8 = 17, 17 + 9001 = 9018.
static_assert(offsetof(TestRecord, FECHA) == 5 && offsetof(TestRecord, IMPORTE) == 9 &&
              offsetof(TestRecord, NOTAS) == 17 && offsetof(TestRecord, OTRO) == 9018);

const data::TableDef TST{"TST",
                         "test records",
                         sizeof(TestRecord),
                         {{"CODIGO", FieldType::Text, 0, 5, 1},
                          {"FECHA", FieldType::Date, 5, 4, 2},
                          {"IMPORTE", FieldType::Real, 9, 8, 3},
                          {"NOTAS", FieldType::Text, 17, 9001, 4},
                          {"OTRO", FieldType::Text, 9018, 11, 5}},
                         {{"TSTKEY", {0}, true}}};

// An unknown name gives an empty FieldRef, and Window::open fails when an entry gets one.
FieldRef bindTestField(std::string_view use) {
    TestRecord& r = testRecord();
    if (use == "TST:CODIGO")
        return {FieldType::Text, r.CODIGO, sizeof r.CODIGO};
    if (use == "TST:FECHA")
        return {FieldType::Date, &r.FECHA, sizeof r.FECHA};
    if (use == "TST:IMPORTE")
        return {FieldType::Real, &r.IMPORTE, sizeof r.IMPORTE};
    if (use == "TST:NOTAS")
        return {FieldType::Text, r.NOTAS, sizeof r.NOTAS};
    if (use == "TST:OTRO")
        return {FieldType::Text, r.OTRO, sizeof r.OTRO};
    return {};
}

// Neither pointer is owned. Both may be null, and otherwise must outlive the run.
TestWindow::TestWindow(Window& window, Request mode, ErrorClass* reporter, data::FileManager* file)
    : WindowManager(window), m_reporter(reporter), m_file(file) {
    request = mode;
}

Level TestWindow::init() {
    if (m_reporter)
        m_reporter->setProcedureName("prueba");
    if (Level level = WindowManager::init(); level != Level::Benign)
        return level;
    firstField = window().number("?TST:CODIGO");
    errors = m_reporter;
    addItem(window().number("?Cancel"), Response::Cancelled);
    okControl = window().number("?OK");
    // The record is primed before the window opens. If that does not succeed, init returns Notify
    // without opening it.
    if (m_file) {
        addUpdateFile(*m_file);
        if (primeUpdate() != Level::Benign)
            return Level::Notify;
    }
    (void)open();
    window().alert(KeyCode::AltF12);
    (void)setAlerts();
    return Level::Benign;
}

// The base class finishes first, then the procedure name set in init is cleared; its level is kept
// for the caller.
Level TestWindow::kill() {
    Level level = WindowManager::kill();
    if (m_reporter)
        m_reporter->clearProcedureName();
    return level;
}

// The name of the accepted control is reported first, so a branch below can overwrite it:
// "?Preguntar" ends as "respuesta no", not "aceptado ?Preguntar".
Level TestWindow::takeAccepted() {
    Level level = WindowManager::takeAccepted();
    const Control* control = window().control(accepted());
    report("aceptado " + control->name);
    if (control->name == "?Anidar") {
        auto definition = testResources().window("TEST$TEST001", "P2$INNER");
        // The inner window runs its own loop on this thread inside the outer window's event, so
        // the outer one waits here until it closes.
        auto inner = Window::open(std::move(definition).value(), bindTestField);
        WindowManager manager(*inner.value());
        (void)manager.open(*inner.value(), &window());
        (void)manager.ask();
        (void)manager.kill();
        report("interior " + responseName(manager.response().value_or(Response::None)));
    } else if (control->name == "?Preguntar") {
        auto answer = MessageBox::show("\xbfSeguro?|Segunda l\xednea", "Pregunta", MessageIcon::Question,
                                       MessageButton::Yes | MessageButton::No, MessageButton::No);
        report(answer == MessageButton::Yes ? "respuesta s\xed" : "respuesta no");
    } else if (control->name == "?Diferir") {
        // The program's own event, posted before a message box, is handled once the box is answered.
        post(EventKind::Accepted, window().number("?Deshabilitado"));
        MessageBox::show("Espere", "Diferir");
    }
    return level;
}

Level TestWindow::takeWindowEvent() {
    if (event().kind == EventKind::AlertKey)
        report("tecla " + std::to_string(event().key));
    return WindowManager::takeWindowEvent();
}

// Sections count from 1, so a test finds this text at index 1 of the status bar.
void TestWindow::report(std::string text) {
    window().setStatus(2, std::move(text));
}

Response runTestWindow(Request request, ErrorClass* reporter, data::FileManager* file) {
    auto definition = testResources().window("TEST$TEST001", "P1$QUICKWINDOW");
    if (!definition) {
        ADD_FAILURE() << definition.error().text;
        return Response::None;
    }
    auto window = Window::open(std::move(definition).value(), bindTestField);
    if (!window) {
        ADD_FAILURE() << window.error().text;
        return Response::None;
    }
    // Declared after the window it refers to, so it is destroyed before it.
    TestWindow manager(*window.value(), request, reporter, file);
    return manager.run();
}

std::string responseName(Response response) {
    switch (response) {
    case Response::Completed:
        return "completed";
    case Response::Cancelled:
        return "cancelled";
    case Response::None:
        break;
    }
    return "none";
}

} // namespace fixture
