/*
 * Keeps the state that all threads share: the database pointer under a mutex, the reporters as
 * atomics read without it.
 */
#include "libs/tarv/ProcessState.h"

#include <utility>

namespace TARV {

ProcessState& ProcessState::instance() {
    static ProcessState state;
    return state;
}

void ProcessState::setDatabase(std::shared_ptr<platform::data::Database> database) {
    std::lock_guard lock(m_mutex);
    m_database = std::move(database);
    // Raised after the pointer is stored, so a thread that sees the new generation gets this
    // database or a later one.
    m_generation.fetch_add(1, std::memory_order_acq_rel);
}

std::shared_ptr<platform::data::Database> ProcessState::database() const {
    std::lock_guard lock(m_mutex);
    return m_database;
}

platform::ErrorReporter* ProcessState::errors(TableId table) const {
    return m_errors[indexOf(table)].load();
}

void ProcessState::setErrors(TableId table, platform::ErrorReporter* errors) {
    m_errors[indexOf(table)].store(errors);
}

} // namespace TARV
