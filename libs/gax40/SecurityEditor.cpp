/*
 * Edits in memory the rule each control of a procedure has for a user group, then writes all the
 * groups looked at in one save. Choosing a group loads its rules once into m_rules; highlighting a
 * row copies a rule into the entry buffers, applying copies the buffers back into m_rules, and
 * saving hands everything to the store. The window reaches those buffers through the references
 * bindEditor gives out. The user's right to edit is checked before any window is opened.
 */
#include "libs/gax40/SecurityEditor.h"

#include "libs/gax40/ProcessStore.h"
#include "libs/gax40/Resources.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/core/FixedText.h"
#include "platform/ui/MessageBox.h"

#include <spdlog/spdlog.h>

namespace GAX40 {

namespace {

// The editor's entries on this thread.
struct EditorFields {
    char GRUPO[5];
    char SCCNOEJEC[2];
    char SCCVER[2];
};
thread_local EditorFields fields{};

// The references point into this thread's fields, so the window has to be opened and run on one
// thread. An unknown use gets an empty reference.
platform::FieldRef bindEditor(std::string_view use) {
    if (use == "GAX045:GRUPO")
        return {platform::FieldType::Text, fields.GRUPO, sizeof fields.GRUPO};
    if (use == "GAX045:SCCNOEJEC")
        return {platform::FieldType::Text, fields.SCCNOEJEC, sizeof fields.SCCNOEJEC};
    if (use == "GAX045:SCCVER")
        return {platform::FieldType::Text, fields.SCCVER, sizeof fields.SCCVER};
    return {};
}

char firstOf(const char* field) {
    return field[0] == '\0' ? ' ' : field[0];
}

} // namespace

SecurityEditor::SecurityEditor(platform::ui::Window& window, SecurityStore& store, std::string application,
                               std::string procedure, std::vector<std::string> controls)
    : WindowManager(window), m_store(store), m_application(std::move(application)),
      m_procedure(std::move(procedure)), m_controls(std::move(controls)) {}

platform::Level SecurityEditor::init() {
    if (platform::Level level = WindowManager::init(); level != platform::Level::Benign)
        return level;
    // Clears what an earlier editor on this thread left in the entries. The assignment is in
    // place, so references bound when the window opened still point at them.
    fields = {};
    window().setCaption(window().caption() + ": " + m_procedure);
    firstField = window().number("?GAX045:GRUPO");
    addItem(window().number("?Cancel"), platform::Response::Cancelled);
    (void)open();
    showRows();
    say("Escriba el grupo cuyas reglas quiere definir.");
    return platform::Level::Benign;
}

platform::Level SecurityEditor::takeAccepted() {
    platform::Level const level = WindowManager::takeAccepted();
    int const control = accepted();
    if (control == window().number("?GAX045:GRUPO"))
        chooseGroup();
    else if (control == window().number("?Aplicar"))
        applyRule();
    else if (control == window().number("?OK"))
        return save();
    return level;
}

platform::Level SecurityEditor::takeNewSelection() {
    platform::Level const level = WindowManager::takeNewSelection();
    int const list = window().number("?Controles");
    if (accepted() != list || m_group.empty())
        return level;
    int const row = window().control(list)->selected;
    if (row < 1 || row > static_cast<int>(m_controls.size()))
        return level;
    // A chosen group has its entry in m_rules with one rule per control, because chooseGroup
    // either fills it or clears m_group. Rows count from 1, so row 3 is the rule at index 2.
    const ControlRule& rule = m_rules[m_group][static_cast<std::size_t>(row - 1)];
    // A blank in a rule shows as an empty entry; firstOf turns it back into a blank when the rule
    // is applied.
    fields.SCCNOEJEC[0] = rule.noEjec == ' ' ? '\0' : rule.noEjec;
    fields.SCCVER[0] = rule.ver == ' ' ? '\0' : rule.ver;
    window().refresh(window().number("?GAX045:SCCNOEJEC"), true);
    window().refresh(window().number("?GAX045:SCCVER"), true);
    return level;
}

void SecurityEditor::chooseGroup() {
    m_group = std::string(platform::clipTrailingBlanks(platform::fieldText(fields.GRUPO)));
    if (m_group.empty()) {
        showRows();
        return;
    }
    // A group already looked at is not read again, so changes applied but not yet saved survive
    // going to another group and back.
    if (!m_rules.contains(m_group)) {
        auto stored = m_store.controlRules(m_application, m_procedure);
        if (!stored) {
            say(stored.error().text);
            m_group.clear();
            return;
        }
        std::vector<ControlRule> rules;
        // Builds one rule per control in window order, blank where none is stored, so that row
        // number and index stay in step. Stored rules for controls outside this window are left
        // out and so are not rewritten on saving.
        for (const std::string& control : m_controls) {
            ControlRule rule{control, m_group, ' ', ' '};
            for (const ControlRule& each : stored.value()) {
                if (each.control == control && each.group == m_group)
                    rule = each;
            }
            rules.push_back(rule);
        }
        m_rules[m_group] = std::move(rules);
    }
    showRows();
    say("Reglas del grupo " + m_group + ".");
}

void SecurityEditor::applyRule() {
    int const row = window().control(window().number("?Controles"))->selected;
    if (m_group.empty() || row < 1 || row > static_cast<int>(m_controls.size())) {
        say("Elija primero un grupo y un control.");
        return;
    }
    ControlRule& rule = m_rules[m_group][static_cast<std::size_t>(row - 1)];
    rule.noEjec = firstOf(fields.SCCNOEJEC);
    rule.ver = firstOf(fields.SCCVER);
    showRows();
    // showRows replaces the whole list, so the highlighted row is set again.
    window().setSelected(window().number("?Controles"), row);
}

// Writes every group chosen since the editor started, not just the current one. With no group
// chosen the list is empty, yet the store still turns the procedure's flag on. On failure m_rules
// is kept and no Completed response is set, so the edits are still there to save again.
platform::Level SecurityEditor::save() {
    std::vector<ControlRule> rules;
    for (const auto& [group, groupRules] : m_rules)
        rules.insert(rules.end(), groupRules.begin(), groupRules.end());
    if (auto saved = m_store.saveControlRules(m_application, m_procedure, rules); !saved) {
        platform::ui::MessageBox::show(saved.error().text, "Seguridad de Controles",
                                       platform::ui::MessageIcon::Exclamation);
        return platform::Level::Notify;
    }
    spdlog::info("GAX40: control rules of {} saved by {}", m_procedure, platform::fieldText(GAX::USUARIO));
    return setResponse(platform::Response::Completed);
}

void SecurityEditor::showRows() {
    std::vector<std::vector<std::string>> rows;
    auto found = m_rules.find(m_group);
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        std::string rule = "  ";
        // With no group chosen the search finds nothing, since an empty name is never put in
        // m_rules, and each rule shows as two blanks. A rule of '1' and ' ' shows as "1 ".
        if (found != m_rules.end())
            rule = std::string{found->second[i].noEjec, found->second[i].ver};
        rows.push_back({m_controls[i], rule});
    }
    window().setRows(window().number("?Controles"), std::move(rows));
}

void SecurityEditor::say(std::string text) {
    window().setStatus(1, std::move(text));
}

void editSecurity(const std::vector<std::string>& controls) {
    auto opened = ProcessStore::open();
    if (!opened) {
        spdlog::error("GAX40: the security editor could not be opened: {}", opened.error().text);
        return;
    }
    std::string const application(GAX::APLICACION.clipped());
    std::string const procedure(GAX::PROCESO.clipped());
    // The rules decide what every user may see and do, so the editor does not rely on its caller
    // having checked who asks.
    auto allowed = opened->store().rightsOf(platform::fieldText(GAX::USUARIO), application, "GAX045");
    // A failed lookup refuses just as a missing grant does.
    if (!allowed || !allowed.value()) {
        spdlog::warn("GAX40: {} may not edit the control rules of {}", platform::fieldText(GAX::USUARIO),
                     procedure);
        return;
    }
    auto window = openWindow("P1$SEGURIDAD", bindEditor);
    if (!window) {
        spdlog::error("GAX40: the security editor could not be opened: {}", window.error().text);
        return;
    }
    // The store clips names before writing them, so these are clipped too; otherwise chooseGroup
    // would find no match for a padded name.
    std::vector<std::string> names;
    names.reserve(controls.size());
    for (const std::string& control : controls)
        names.emplace_back(platform::clipTrailingBlanks(control));
    // The editor keeps references to the window and the store, so both locals have to outlive
    // run().
    SecurityEditor editor(*window.value(), opened->store(), application, procedure, std::move(names));
    editor.run();
}

} // namespace GAX40
