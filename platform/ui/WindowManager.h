#pragma once

#include "platform/core/ErrorReporter.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Level.h"
#include "platform/core/Requests.h"
#include "platform/ui/CompletionAction.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::data {
class FileManager;
class RelationManager;
} // namespace platform::data

namespace platform::ui {

class Window;
class WindowComponent;

// The behaviour every window of an application shares: its initialisation, its event loop and the
// completion of forms. A procedure derives from it, overrides the operations whose behaviour it
// changes, calls the parent's and adds its own steps. Operations return levels: a non-benign level
// from init() keeps the window from opening, a notify from an event handler ends that event.
class WindowManager {
public:
    explicit WindowManager(Window& window) : m_window(&window) {}
    virtual ~WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Settings a procedure sets in its init().
    Request request = Request::None;
    int firstField = 0;                       // the control that gets the focus first
    std::uint8_t* vcrRequest = nullptr;       // the thread's navigation request global
    ErrorReporter* errors = nullptr;          // where failures are reported
    bool filesOpened = false;                 // the procedure opened its tables
    bool opened = false;                      // set by open(); stays set after kill()
    data::RelationManager* primary = nullptr; // the relation of the table a form edits
    int okControl = 0;                        // the button that completes the form, 0 for none
    CompletionAction onInsert = CompletionAction::ReturnToCaller;
    CompletionAction onChange = CompletionAction::ReturnToCaller;
    CompletionAction onDelete = CompletionAction::ReturnToCaller;
    CompletionAction onCancel = CompletionAction::Plain;
    bool batchProcessing = false;

    // Items: the file a form writes, the components (toolbar, lists), the translator, and the
    // controls that end the window with a response.
    void addUpdateFile(data::FileManager& file) { m_updateFile = &file; }
    data::FileManager* updateFile() const { return m_updateFile; }
    void addItem(WindowComponent& component) { m_components.push_back(&component); }
    // A translator: anything that translates a screen text (TranslatorClass). The window translates
    // its caption and control texts when it opens.
    template <typename Translator>
    requires requires(const Translator& t, std::string_view text) {
        { t.translate(text) } -> std::convertible_to<std::string>;
    }
    void addItem(const Translator& translator) {
        m_translate = [&translator](std::string_view text) { return translator.translate(text); };
    }
    void addItem(int control, Response response) { m_responses.push_back({control, response}); }

    // The operations, in the order of their slots. Every one returns a level, as the module expects;
    // the base versions of open, reset, setAlerts, setResponse, update, takeRejected and kill can only
    // answer benign, so callers that know they run the base version drop it with (void).
    virtual Level ask();
    virtual Level init();
    virtual Level kill();
    virtual Level open();
    virtual Level open(Window& window, Window* owner);
    virtual Level primeFields();
    virtual Level primeUpdate();
    virtual Level reset(bool force);
    virtual Level restoreField(int control);
    // The two run operations return the response the window ends with, which the procedure leaves
    // in GlobalResponse; the others return levels.
    virtual Response run();
    virtual Response run(int number, Request request);
    virtual Level setAlerts();
    virtual Level setResponse(Response response);
    virtual Level takeAccepted();
    virtual Level takeCompleted();
    virtual Level takeCloseEvent();
    virtual Level takeEvent();
    virtual Level takeFieldEvent();
    virtual Level takeNewSelection();
    virtual Level takeNotify();
    virtual Level takeRejected();
    virtual Level takeSelected();
    virtual Level takeWindowEvent();
    virtual Level update();
    virtual Level takeDisableButton();
    virtual Level insertAction();
    virtual Level changeAction();
    virtual Level deleteAction();
    virtual Level saveOnChangeAction();
    virtual Level saveOnInsertAction();

    Window& window() const { return *m_window; }
    // The event being handled, and the control it concerns.
    const Event& event() const { return m_event; }
    int accepted() const { return m_event.control; }
    // Why the last entry was refused, while takeRejected() runs.
    const std::string& rejection() const { return m_rejection; }
    std::optional<Response> response() const { return m_response; }

    // Posts an event of the program's own to this window, handled after the current one. Unlike the
    // user's input it is not checked: the program may accept a control it has disabled.
    void post(EventKind kind, int control = 0);
    // Asks this window to close, after the event being handled.
    void postCloseWindow() { post(EventKind::CloseWindow); }

private:
    struct ResponseControl {
        int control;
        Response response;
    };

    void dispatch(Event event);
    // What the event sets in the window itself (a value typed, a row or tab chosen, a new place)
    // before its handlers run; false when the event ends there.
    bool applyToWindow();
    Level checkRequired();
    void translate();

    Window* m_window;
    Window* m_owner = nullptr;
    data::FileManager* m_updateFile = nullptr;
    std::function<std::string(std::string_view)> m_translate;
    std::vector<WindowComponent*> m_components;
    std::vector<ResponseControl> m_responses;
    Event m_event;
    std::string m_rejection;
    std::optional<Response> m_response;
};

} // namespace platform::ui
