#pragma once

#include "platform/core/ErrorReporter.h"

#include <mutex>
#include <vector>

namespace test_support {

// Keeps every error it is given, for a test to read back; safe to share between threads.
class RecordingReporter : public platform::ErrorReporter {
public:
    platform::Level report(const platform::Error& error) override;

    std::vector<platform::Error> errors() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<platform::Error> m_errors;
};

} // namespace test_support
