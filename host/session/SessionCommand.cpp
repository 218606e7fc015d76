#include "host/session/SessionCommand.h"

#include "host/ModuleLibrary.h"
#include "host/SignOnOptions.h"
#include "host/session/Channel.h"
#include "host/session/InputMessage.h"
#include "host/session/UserSettingsFile.h"
#include "host/session/WebDisplay.h"
#include "libs/gax40/SecurityStore.h"
#include "libs/tarv/Library.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FixedText.h"
#include "platform/services/ErrorClass.h"
#include "platform/services/INIClass.h"
#include "platform/ui/ScreenThread.h"
#include "platform/ui/ThreadDisplay.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace host {

using namespace std::chrono_literals;
using nlohmann::json;
using session::Channel;
using session::WebDisplay;

namespace {

// How long the session waits for the gateway's first line and, at the end, for its windows to close.
constexpr auto startTimeout = 30s;
constexpr auto closeTimeout = 5s;
constexpr auto pollInterval = 200ms;

int fail(Channel& channel, const std::string& text) {
    spdlog::error("session: {}", text);
    channel.writeLine(json{{"type", "failed"}, {"reason", text}}.dump());
    return 1;
}

// The user the gateway named, in Windows-1252, and known to the security service.
platform::Result<GAX40::User> signedOnUser(const std::string& line) {
    if (session::InputMessage::typeOf(line) != "start")
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "La pasarela no nombró al usuario.");
    json start = json::parse(line, nullptr, false);
    if (!start.contains("user") || !start["user"].is_string())
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "La pasarela no nombró al usuario.");
    auto name = platform::utf8ToCp1252(start["user"].get<std::string>());
    if (!name)
        return name.error();
    auto database = TARV::database();
    if (!database)
        return platform::makeError(platform::ErrorCategory::ConnectionLost, "No hay base de datos.");
    GAX40::SecurityStore store(*database);
    auto found = store.findUser(*name);
    if (!found)
        return found.error();
    if (!found->has_value())
        return platform::makeError(platform::ErrorCategory::Denied, "El usuario no existe.");
    return std::move(found.value()).value();
}

// What a sign-on sets, for the user the gateway signed on.
void setSecurityGlobals(const GAX40::User& user, const SignOnOptions& options) {
    platform::copyToField(GAX::USUARIO, user.name);
    GAX::GRUPO = user.group;
    GAX::APLICACION = options.application;
    GAX::CNFOPCION = options.configuration;
    GAX::PROCESO = "";
    GAX::A_ADI = GAX::A_MOD = GAX::A_BOR = GAX::A_VERONLY = 0;
}

// Waits until every window is closed and the frame's thread has ended, or the time passed.
bool waitClosed(const WebDisplay& display, const platform::ProcedureThread& frame) {
    auto deadline = std::chrono::steady_clock::now() + closeTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (frame.finished() && !display.showsWindows())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Signs on the user the gateway named in its first line, with the data folder ready.
platform::Result<GAX40::User> signOn(const std::string& first, const DataOptions& data) {
    if (auto prepared = data.prepare(); !prepared)
        return prepared.error();
    auto user = signedOnUser(first);
    if (!user)
        return user.error();
    SignOnOptions options;
    if (auto completed = options.complete(data.folder); !completed)
        return completed.error();
    setSecurityGlobals(*user, options);
    return user;
}

// Window positions are the user's own: their settings file, not the data folder's ZEMO.INI.
void openOwnSettings(platform::INIClass& settings, const std::filesystem::path& dataFolder,
                     const std::string& user) {
    std::filesystem::path ownSettings = session::userSettingsFile(dataFolder, user);
    std::error_code made;
    std::filesystem::create_directories(ownSettings.parent_path(), made);
    if (made)
        spdlog::warn("session: {}: {}", ownSettings.parent_path().string(), made.message());
    (void)settings.Init(ownSettings); // a damaged file was logged and replaced; the object still works
}

// Hands the browser's messages to the display until the gateway ends the session or goes away, or
// the frame that had opened a window has closed it.
void relay(Channel& channel, WebDisplay& display, const platform::ProcedureThread& frame) {
    bool noFrameSaid = false;
    for (;;) {
        auto line = channel.readLine(pollInterval);
        if (!line)
            return; // the gateway is gone: end as if it had said so
        if (line->has_value()) {
            std::string type = session::InputMessage::typeOf(**line);
            if (type == "end")
                return;
            display.receive(**line);
            if (type == "resync" && noFrameSaid)
                channel.writeLine(json{{"type", "noFrame"}}.dump());
        }
        if (!frame.finished())
            continue;
        // A frame that was open and closed ends the session, as "Salir" does; one that never opened
        // a window leaves the session waiting, and the browser shows an empty page.
        if (display.windowsOpened() > 0)
            return;
        if (!noFrameSaid) {
            channel.writeLine(json{{"type", "noFrame"}}.dump());
            noFrameSaid = true;
        }
    }
}

} // namespace

int runSession(const std::filesystem::path& module, const DataOptions& data, int channelFd) {
    // Module code runs here for one user: nothing it starts may gain privileges the session lacks.
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    // Every session runs as the same user: none may trace another or read its memory through
    // /proc/<pid>/mem, which holds that user's data and reaches their socket.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    Channel channel(channelFd);
    auto first = channel.readLine(startTimeout);
    if (!first || !first->has_value())
        return fail(channel, "La pasarela no inició la sesión.");
    auto user = signOn(**first, data);
    if (!user)
        return fail(channel, user.error().text);

    platform::ErrorClass errors;
    errors.init();
    platform::INIClass settings;
    openOwnSettings(settings, data.folder, user->name);

    auto loaded = ModuleLibrary::load(module);
    if (!loaded)
        return fail(channel, loaded.error().text);
    auto lifecycle = loaded->lifecycle();
    auto frameProcedure = loaded->find("SEGUROS");
    if (!lifecycle || !frameProcedure)
        return fail(channel, "El módulo no exporta ZEMO:INIT, ZEMO:KILL y SEGUROS.");

    WebDisplay display([&channel](const std::string& message) { channel.writeLine(message); });
    lifecycle->init->init(&errors, &settings);
    channel.writeLine(json{{"type", "started"}}.dump());

    // The frame's thread, and every screen it starts, show their windows on the web display.
    platform::ui::ThreadDisplay::set(&display);
    auto entry = (*frameProcedure)->run;
    auto frame = platform::ui::ScreenThread::start([entry] { entry(); });
    if (!frame)
        return fail(channel, frame.error().text);
    relay(channel, display, *frame);

    display.closeAll();
    bool closed = waitClosed(display, *frame);
    lifecycle->kill->run();
    channel.writeLine(json{{"type", "ended"}}.dump());
    if (!closed) {
        // A window that would not close still holds its thread; the process ends without unloading
        // the module under it.
        spdlog::warn("session: windows still open at the end; leaving without unloading");
        ::_exit(0);
    }
    frame->join();
    platform::ui::ThreadDisplay::set(nullptr);
    return 0;
}

} // namespace host
