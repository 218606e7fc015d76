#pragma once

#include "platform/core/Result.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace host::session {

// The session process's end of the socket it shares with the gateway: one JSON message a line, in
// both directions. Any thread may write; one thread reads.
class Channel {
public:
    // Takes ownership of the socket `fd`.
    explicit Channel(int fd);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Waits up to `timeout` for the next line. Nothing when the time passed; an error when the
    // gateway hung up or sent a line longer than any message can be.
    platform::Result<std::optional<std::string>> readLine(std::chrono::milliseconds timeout);
    // False once the gateway is gone.
    bool writeLine(std::string_view line);

    static constexpr std::size_t longestLine = 1 << 20;

private:
    int m_fd;
    std::string m_buffer;
    std::mutex m_writing;
};

} // namespace host::session
