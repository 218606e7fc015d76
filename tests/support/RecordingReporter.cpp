/*
 * Guards one list of errors with a mutex; errors() hands out a copy, so later reports or a clear()
 * leave it unchanged.
 */
#include "RecordingReporter.h"

namespace test_support {

platform::Level RecordingReporter::report(const platform::Error& error) {
    std::lock_guard lock(m_mutex);
    m_errors.push_back(error);
    return platform::Level::Notify;
}

std::vector<platform::Error> RecordingReporter::errors() const {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

void RecordingReporter::clear() {
    std::lock_guard lock(m_mutex);
    m_errors.clear();
}

} // namespace test_support
