/*
 * Answers a window's two alert keys once the parent has handled the event. Alt+F11 goes straight
 * to the service's technical sheet, while Alt+F12 passes through a confirmation and an access
 * check before the editor opens. The queue pointer decides whether the editor key exists at all:
 * when it is null the key is neither armed nor answered. The editor receives whatever the shared
 * queues hold at that moment, so control security has to fill them first.
 */
#include "zemo/security/SecurityKeys.h"

#include "libs/tarv/SecurityGlobals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "zemo/security/SecurityService.h"
#include "zemo/security/SignedOnUser.h"

#include <algorithm>
#include <utility>

namespace ZEMO {

using platform::Level;
using platform::ui::MessageBox;
using platform::ui::MessageButton;
using platform::ui::MessageIcon;
using platform::ui::KeyCode::AltF11;
using platform::ui::KeyCode::AltF12;

namespace {

constexpr std::size_t sheetWidth = 255;
constexpr std::string_view moduleName = "ZEMO";
constexpr std::string_view frameName = "Seguros";
constexpr std::string_view editorName = "GAX045";

} // namespace

SecurityKeys::SecurityKeys(SecurityService& service, std::string procedure, SecurityQueues& queues)
    : SecurityKeys(service, std::move(procedure), &queues) {}

SecurityKeys::SecurityKeys(SecurityService& service, std::string procedure, SecurityQueues* queues)
    : m_service(&service), m_procedure(std::move(procedure)), m_queues(queues) {}

SecurityKeys SecurityKeys::frame(SecurityService& service) {
    return SecurityKeys(service, std::string(frameName), nullptr);
}

void SecurityKeys::armEditorKey(platform::ui::Window& window) const {
    if (m_queues)
        window.alert(AltF12);
}

void SecurityKeys::armSheetKey(platform::ui::Window& window) const {
    window.alert(AltF11);
}

Level SecurityKeys::take(const platform::Event& event, Level parentLevel) {
    if (event.kind != platform::EventKind::AlertKey)
        return parentLevel;
    if (event.key == AltF11) {
        m_service->O_TRAERTF(sheetName(m_procedure), GAX::APLICACION.view(), moduleName, m_procedure);
        return parentLevel;
    }
    // offerEditor dereferences m_queues, so this test has to stay even though armEditorKey already
    // leaves the key unarmed when the pointer is null.
    if (event.key == AltF12 && m_queues)
        return offerEditor(parentLevel);
    return parentLevel;
}

Level SecurityKeys::offerEditor(Level parentLevel) {
    const MessageButton answer =
        MessageBox::show("Define Seguridad en ZEMO| para el Procedimiento :| ? " + m_procedure,
                         "ZEMO VERSION " + std::string(GAX::CNFOPCION.clipped()), MessageIcon::Information,
                         MessageButton::Yes | MessageButton::Cancel, MessageButton::Cancel);
    switch (answer) {
    case MessageButton::Yes:
        // The editor works on the procedure named here, and the name stays whatever it decides.
        GAX::PROCESO = m_procedure;
        // Confirming is not enough: the user also needs access to the editor itself, checked under
        // its own name rather than the window's. A refusal ends the event with Notify, just as
        // Cancel does.
        if (m_service->O_VERIFI(signedOnUser(), GAX::APLICACION.view(), editorName).allowed == 0)
            return Level::Notify;
        m_service->GAX045(m_queues->GAXQUEUECTL, m_queues->GAXQUEUECMP);
        return parentLevel;
    case MessageButton::Cancel:
        return Level::Notify;
    default:
        return parentLevel;
    }
}

std::string SecurityKeys::sheetName(std::string_view procedure) {
    // The cut comes before the trimming, so blanks left at the end by cutting at 255 go too. "A:B
    // " becomes "A_B"; a name of blanks only becomes empty.
    std::string sheet(procedure.substr(0, std::min(procedure.size(), sheetWidth)));
    std::replace(sheet.begin(), sheet.end(), ':', '_');
    while (!sheet.empty() && sheet.back() == ' ')
        sheet.pop_back();
    return sheet;
}

} // namespace ZEMO
