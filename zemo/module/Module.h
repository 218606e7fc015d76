#pragma once

#include "platform/core/ThreadHooks.h"
#include "platform/services/ErrorClass.h"
#include "platform/services/FuzzyClass.h"
#include "platform/services/INIClass.h"
#include "platform/services/TranslatorClass.h"
#include "zemo/module/Siblings.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace ZEMO {

// What the module reaches outside itself when it starts and stops.
struct ModuleLinks {
    Siblings siblings;
    // Gives the error reporter to every table's FileManager of the dictionary: this thread's, and
    // those of the threads started later.
    std::function<void(platform::ErrorReporter*)> handOutErrors;
};

// The dictionary's tables and the real sibling libraries; `dataFolder` holds the database opened
// when the host opened none.
ModuleLinks standardLinks(const std::filesystem::path& dataFolder);

// The module-wide objects and the module's lifecycle. Constructing it is the process attach: the
// translator, fuzzy matcher, error reporter and settings-file object are made in that order and then
// initialised, and the per-thread support is registered with the platform's thread hooks. init() and
// kill() are ZEMO:INIT and ZEMO:KILL, each doing its work once. Destroying it is the process detach.
//
// Windows of every thread use the current error reporter and settings object, which are the
// module's own until ZEMO:INIT is given the host's.
class Module {
public:
    // The settings file is "ZEMO.INI" in `dataFolder`.
    Module(const std::filesystem::path& dataFolder, ModuleLinks links);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The module the library holds from load to unload. Its data folder is ZEMO_DATA when set, else
    // the working folder.
    static Module& loaded();

    // ZEMO:INIT: adopts the host's reporter and settings object when given (null keeps the current
    // one), hands the current reporter to the tables and starts the siblings with the two arguments
    // as given. Runs once; later calls do nothing.
    void init(platform::ErrorClass* errors, platform::INIClass* settings);
    // ZEMO:KILL: stops the siblings in the order init started them. Runs once.
    void kill();

    bool initialised() const { return m_initDone; }
    bool killed() const { return m_killDone; }

    platform::ErrorClass& errors() const { return *m_currentErrors; }
    platform::INIClass& settings() const { return *m_currentSettings; }
    platform::TranslatorClass& translator() const { return *m_translator; }
    platform::FuzzyClass& fuzzy() const { return *m_fuzzy; }

    platform::ErrorClass& ownErrors() const { return *m_errors; }
    platform::INIClass& ownSettings() const { return *m_settings; }

private:
    ModuleLinks m_links;
    std::unique_ptr<platform::TranslatorClass> m_translator;
    std::unique_ptr<platform::FuzzyClass> m_fuzzy;
    std::unique_ptr<platform::ErrorClass> m_errors;
    std::unique_ptr<platform::INIClass> m_settings;
    platform::ErrorClass* m_currentErrors = nullptr;
    platform::INIClass* m_currentSettings = nullptr;
    platform::ThreadHooks::Id m_threadStart = 0;
    platform::ThreadHooks::Id m_threadEnd = 0;
    bool m_initDone = false;
    bool m_killDone = false;
};

} // namespace ZEMO
