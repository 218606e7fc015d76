#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace GAX40 {

// Slows down guessing passwords. Each failed sign-on of a user, and each failed sign-on from a
// source (the peer's address, or "terminal"), doubles the wait before the next attempt for that
// user or from that source is checked, from `first` up to `longest`; a success clears both. Other
// users from other sources are not slowed down. Safe to share between threads.
class SignOnThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit SignOnThrottle(std::chrono::milliseconds first = std::chrono::milliseconds(500),
                            std::chrono::milliseconds longest = std::chrono::seconds(30));

    // How long an attempt for `user` from `source` must still wait before it is checked.
    std::chrono::milliseconds waitFor(std::string_view user, std::string_view source) const;

    void failed(std::string_view user, std::string_view source);
    void succeeded(std::string_view user, std::string_view source);

private:
    struct Failures {
        int count = 0;
        Clock::time_point until;
    };
    using Table = std::map<std::string, Failures, std::less<>>;

    std::chrono::milliseconds remaining(const Table& table, std::string_view key,
                                        Clock::time_point now) const;
    void note(Table& table, std::string_view key, Clock::time_point now);
    void forgetExpired(Table& table, Clock::time_point now);

    std::chrono::milliseconds m_first;
    std::chrono::milliseconds m_longest;
    mutable std::mutex m_mutex;
    Table m_users;
    Table m_sources;
};

} // namespace GAX40
