#pragma once

#include "libs/tarv/TableId.h"
#include "platform/core/ErrorReporter.h"
#include "platform/data/Database.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {
class INIClass;
}

namespace TARV {

// What the library holds once per process: the database, the reporter each table's FileManagers
// start with, and the settings object. Private to the library.
class ProcessState {
public:
    static ProcessState& instance();

    void setDatabase(std::shared_ptr<platform::data::Database> database);
    std::shared_ptr<platform::data::Database> database() const;
    // Grows each time the database is replaced, so threads know to rebuild their tables.
    std::uint64_t generation() const { return m_generation.load(std::memory_order_acquire); }

    platform::ErrorReporter* errors(TableId table) const;
    void setErrors(TableId table, platform::ErrorReporter* errors);

    platform::INIClass* settings() const { return m_settings.load(); }
    void setSettings(platform::INIClass* settings) { m_settings.store(settings); }

private:
    ProcessState() = default;

    mutable std::mutex m_mutex;
    std::shared_ptr<platform::data::Database> m_database;
    std::atomic<std::uint64_t> m_generation{0};
    std::array<std::atomic<platform::ErrorReporter*>, tableCount> m_errors{};
    std::atomic<platform::INIClass*> m_settings{nullptr};
};

} // namespace TARV
