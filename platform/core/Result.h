#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// What kind of failure an operation met. Callers branch on the category; the text is for people.
enum class ErrorCategory {
    NotFound,       // the record, table, file or name asked for does not exist
    DuplicateKey,   // a unique key already holds the value
    ChangedByOther, // the stored record is no longer the one that was read
    HasChildren,    // a delete would leave dependent records behind
    InvalidValue,   // input that does not fit its field or format
    ConnectionLost, // the database went away
    Busy,           // the database is locked by someone else for longer than we wait
    Io,             // a file could not be read or written
    Denied,         // the user or the peer may not do this
    Internal,       // anything else; the code says more
};

struct Error {
    ErrorCategory category = ErrorCategory::Internal;
    std::string text; // Spanish, UTF-8, ready to show to the user
    std::string code; // the engine's or system's own code (SQLSTATE, SQLite extended code, errno), if any
};

// A value or the error that kept the operation from producing it.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<T>(m_state);
    }
    const T& value() const& {
        assert(ok());
        return std::get<T>(m_state);
    }
    T&& value() && {
        assert(ok());
        return std::get<T>(std::move(m_state));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }

    const Error& error() const {
        assert(!ok());
        return std::get<Error>(m_state);
    }

private:
    std::variant<T, Error> m_state;
};

// Result of an operation that produces nothing but may fail.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(m_failed);
        return m_error;
    }

private:
    Error m_error;
    bool m_failed = false;
};

inline Error makeError(ErrorCategory category, std::string text, std::string code = {}) {
    return Error{category, std::move(text), std::move(code)};
}

} // namespace platform
