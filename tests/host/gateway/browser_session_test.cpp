#include "host/gateway/BrowserSession.h"

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using host::gateway::BrowserSession;
using host::gateway::SessionProcess;
using Clock = std::chrono::steady_clock;

// Stands in for the session process: it reads its socket and ends when it is told to.
constexpr char const* readsUntilTold =
    R"(while read -r line <&3; do case "$line" in *'"end"'*) exit 0;; esac; done)";

std::shared_ptr<SessionProcess> startSessionProcess(boost::asio::io_context& io,
                                                    std::string script = readsUntilTold) {
    host::gateway::SessionCommand command;
    command.program = "/bin/sh";
    command.arguments = {"-c", std::move(script)};
    auto started = SessionProcess::start(io, command);
    EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().text);
    return started.ok() ? started.value() : nullptr;
}

// A session that is used is kept past its idle time, however long ago the idle timer was set; once
// nobody uses it for the idle time, it ends.
TEST(BrowserSession, EndsOnlyAfterAnIdleTimeWithoutUse) {
    boost::asio::io_context io;
    auto process = startSessionProcess(io);
    ASSERT_TRUE(process);
    constexpr auto idleTime = std::chrono::seconds(1);
    auto session = std::make_shared<BrowserSession>(io, "ana", process, idleTime, std::chrono::seconds(60));
    std::optional<Clock::time_point> ended;
    session->start([&] { ended = Clock::now(); });

    // Used every 300 ms for twice the idle time.
    Clock::time_point lastUse = Clock::now();
    for (int i = 0; i < 7 && !ended; ++i) {
        io.run_for(std::chrono::milliseconds(300));
        lastUse = Clock::now();
        session->fromClient(R"({"type":"input"})");
    }
    EXPECT_FALSE(ended) << "ended while in use";

    for (int i = 0; i < 100 && !ended; ++i)
        io.run_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(ended) << "still running 5 s after its last use";
    EXPECT_GE(*ended - lastUse, idleTime);
    EXPECT_TRUE(session->ended());
}

// The lines one read brings in go on together, in order, and a line the read cut short waits for
// the rest of it.
TEST(SessionProcess, TheLinesOfOneReadGoOnTogetherAndACutLineWaitsForItsRest) {
    boost::asio::io_context io;
    // Each printf is one write: two lines and the start of a third, then the rest of it.
    auto process = startSessionProcess(io, R"(printf 'one\ntwo\nthr' >&3; sleep 0.3; printf 'ee\n' >&3)");
    ASSERT_TRUE(process);
    std::vector<std::vector<std::string>> reads;
    bool exited = false;
    process->run([&](std::vector<std::string> lines) { reads.push_back(std::move(lines)); },
                 [&] { exited = true; });
    for (int i = 0; i < 100 && !exited; ++i)
        io.run_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(exited) << "the stand-in did not end within 5 s";
    using Lines = std::vector<std::string>;
    EXPECT_EQ(reads, (std::vector<Lines>{Lines{"one", "two"}, Lines{"three"}}));
}

} // namespace
