/*
 * Remembers, for each user and each source, how many sign-ons failed and until when the next must
 * wait. A failure lengthens both entries and a success erases both, while waitFor only reports the
 * longer wait and leaves the waiting to its caller. One mutex guards both tables: the public
 * methods take it, and the private ones expect it held.
 */
#include "libs/gax40/SignOnThrottle.h"

#include <algorithm>

namespace GAX40 {

namespace {

// Past this many remembered names, entries whose wait is over are dropped, so attempts with
// ever new names cannot grow the tables without bound.
constexpr std::size_t pruneAbove = 4096;

} // namespace

SignOnThrottle::SignOnThrottle(std::chrono::milliseconds first, std::chrono::milliseconds longest)
    : m_first(first), m_longest(longest) {}

std::chrono::milliseconds SignOnThrottle::remaining(const Table& table, std::string_view key,
                                                    Clock::time_point now) const {
    auto found = table.find(key);
    if (found == table.end() || found->second.until <= now)
        return std::chrono::milliseconds(0);
    // Rounded up: with 0.2 ms left the answer is 1 ms, so a caller who waits it out does not
    // return too early.
    return std::chrono::ceil<std::chrono::milliseconds>(found->second.until - now);
}

std::chrono::milliseconds SignOnThrottle::waitFor(std::string_view user, std::string_view source) const {
    auto const now = Clock::now();
    std::lock_guard lock(m_mutex);
    return std::max(remaining(m_users, user, now), remaining(m_sources, source, now));
}

void SignOnThrottle::note(Table& table, std::string_view key, Clock::time_point now) {
    // Entries still waiting survive the pruning, so the table can stay above the limit for a
    // while.
    if (table.size() > pruneAbove)
        forgetExpired(table, now);
    auto [entry, inserted] = table.try_emplace(std::string(key));
    Failures& failures = entry->second;
    failures.count = std::min(failures.count + 1, 30);
    auto delay = m_first;
    // With the default times, the first failure gives 500 ms, the second 1 s and the sixth 16 s.
    // The seventh reaches 32 s, which is cut to 30 s below.
    for (int i = 1; i < failures.count && delay < m_longest; ++i)
        delay *= 2;
    failures.until = now + std::min(delay, m_longest);
}

void SignOnThrottle::forgetExpired(Table& table, Clock::time_point now) {
    std::erase_if(table, [now](const auto& entry) { return entry.second.until <= now; });
}

void SignOnThrottle::failed(std::string_view user, std::string_view source) {
    auto const now = Clock::now();
    std::lock_guard lock(m_mutex);
    note(m_users, user, now);
    note(m_sources, source, now);
}

void SignOnThrottle::succeeded(std::string_view user, std::string_view source) {
    std::lock_guard lock(m_mutex);
    if (auto found = m_users.find(user); found != m_users.end())
        m_users.erase(found);
    if (auto found = m_sources.find(source); found != m_sources.end())
        m_sources.erase(found);
}

} // namespace GAX40
