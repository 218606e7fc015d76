#pragma once

#include "platform/core/Result.h"

#include <optional>
#include <string>

namespace platform {

// What the error reporter knows on one thread: the procedure whose window is running there and the
// last error reported. Windows on different threads run at once, so each thread has its own.
class ErrorStatusClass {
public:
    // This thread's status, created on first use.
    static ErrorStatusClass& forThisThread();
    // Destroys this thread's status; a module's thread-end hook calls it.
    static void destroyForThisThread();

    const std::string& procedureName() const { return m_procedureName; }
    void setProcedureName(std::string name) { m_procedureName = std::move(name); }

    const std::optional<Error>& lastError() const { return m_lastError; }
    void setLastError(Error error) { m_lastError = std::move(error); }

private:
    std::string m_procedureName;
    std::optional<Error> m_lastError;
};

} // namespace platform
