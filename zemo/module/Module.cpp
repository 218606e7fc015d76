#include "zemo/module/Module.h"

#include "platform/services/ErrorStatusClass.h"
#include "platform/services/TranslationTables.h"

#include <spdlog/spdlog.h>
#include <utility>

namespace ZEMO {

Module::Module(const std::filesystem::path& dataFolder, ModuleLinks links) : m_links(std::move(links)) {
    // Per-thread support: every thread the platform starts gets its error status first and drops it
    // last, after the browses' hooks (registered later, so run earlier) have closed its views.
    m_threadStart = platform::ThreadHooks::addStartHook([] { platform::ErrorStatusClass::forThisThread(); });
    m_threadEnd =
        platform::ThreadHooks::addEndHook([] { platform::ErrorStatusClass::destroyForThisThread(); });

    m_translator = std::make_unique<platform::TranslatorClass>();
    m_fuzzy = std::make_unique<platform::FuzzyClass>();
    m_errors = std::make_unique<platform::ErrorClass>();
    m_settings = std::make_unique<platform::INIClass>();

    m_errors->init();
    // A damaged settings file has been replaced by an empty one and logged; windows simply open
    // where their definition puts them.
    (void)m_settings->Init(dataFolder / "ZEMO.INI");
    m_currentSettings = m_settings.get();
    if (!m_currentErrors)
        m_currentErrors = m_errors.get();
    m_translator->Init();
    // The settings file may name a translation table for the platform's own texts (Spanish in the
    // demo data); without one the windows show their texts as their definitions give them.
    std::string table = m_settings->Fetch(platform::languageSection, platform::languageKey, "");
    if (!table.empty() && !platform::addTranslationTable(*m_translator, table))
        spdlog::warn("ZEMO.INI [{}] {}: no hay tabla de traducciones \"{}\"", platform::languageSection,
                     platform::languageKey, table);
    m_fuzzy->Init(1, 0);
}

Module::~Module() {
    m_fuzzy->Kill();
    m_translator->Kill();
    m_settings->Kill();
    m_currentErrors = nullptr;
    m_currentSettings = nullptr;
    m_settings.reset();
    m_errors.reset();
    m_translator.reset();
    m_fuzzy.reset();
    platform::ThreadHooks::remove(m_threadEnd);
    platform::ThreadHooks::remove(m_threadStart);
}

void Module::init(platform::ErrorClass* errors, platform::INIClass* settings) {
    if (m_initDone)
        return;
    m_initDone = true;
    if (errors)
        m_currentErrors = errors;
    if (settings)
        m_currentSettings = settings;
    m_links.handOutErrors(m_currentErrors);
    for (const SiblingEntry& sibling : m_links.siblings) {
        spdlog::debug("ZEMO:INIT starts {}", sibling.name);
        sibling.init(errors, settings);
    }
}

void Module::kill() {
    if (m_killDone)
        return;
    m_killDone = true;
    for (const SiblingEntry& sibling : m_links.siblings) {
        spdlog::debug("ZEMO:KILL stops {}", sibling.name);
        sibling.kill();
    }
}

} // namespace ZEMO
