/*
 * Answers the security operations from values a test sets beforehand and logs each call with its
 * arguments. An operation first appends itself through record; where the answer depends on test
 * data, it then takes the mutex again to read it. The mutex lets a test read the log while windows
 * run on other threads, but the public answer fields are plain members that a test writes without
 * it.
 */
#include "RecordingSecurity.h"

#include "libs/tarv/SecurityGlobals.h"
#include "zemo/security/ControlQueue.h"

namespace fixture {

namespace {

void setGlobalRights(const GAX40::Rights& rights) {
    GAX::A_ADI = rights.add;
    GAX::A_MOD = rights.change;
    GAX::A_BOR = rights.remove;
    GAX::A_VERONLY = rights.viewOnly;
}

} // namespace

ZEMO::AccessAnswer RecordingSecurity::O_VERIFI(std::string_view user, std::string_view application,
                                               std::string_view procedure) {
    // record takes the same mutex, which is not recursive, so it has to return before the lock
    // below. Refused checks are logged as well.
    record("O_VERIFI", {std::string(user), std::string(application), std::string(procedure)});
    std::lock_guard lock(m_mutex);
    ZEMO::AccessAnswer answer;
    if (auto grant = grants.find(procedure); grant != grants.end()) {
        answer.allowed = 1;
        answer.rights = grant->second;
    }
    // Only the global bytes take the override; the answer keeps the granted rights, so a test can
    // see which of the two a window follows.
    setGlobalRights(globalsAfterCheck.value_or(answer.rights));
    return answer;
}

std::string RecordingSecurity::LEERSPR(std::string_view application, std::string_view procedure) {
    record("LEERSPR", {std::string(application), std::string(procedure)});
    std::lock_guard lock(m_mutex);
    return flag;
}

std::string RecordingSecurity::LEERSCC(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) {
    record("LEERSCC",
           {std::string(application), std::string(procedure), std::string(control), std::string(group)});
    std::lock_guard lock(m_mutex);
    auto rule = rules.find(control);
    return rule != rules.end() ? rule->second : std::string("  ");
}

void RecordingSecurity::O_TRAERTF(std::string_view sheet, std::string_view application,
                                  std::string_view module, std::string_view procedure) {
    record("O_TRAERTF",
           {std::string(sheet), std::string(application), std::string(module), std::string(procedure)});
}

void RecordingSecurity::GAX045(std::vector<ZEMO::GAXQUEUECTLRecord>& controls,
                               std::vector<ZEMO::GAXQUEUECMPRecord>& fields) {
    std::vector<std::string> names;
    for (const ZEMO::GAXQUEUECTLRecord& control : controls)
        names.emplace_back(ZEMO::controlName(control));
    // Ten controls and no fields give eleven arguments, the last being "fields: 0".
    names.push_back("fields: " + std::to_string(fields.size()));
    record("GAX045", std::move(names));
}

platform::DayCount RecordingSecurity::O_CALENDAR(platform::DayCount date) {
    record("O_CALENDAR", {std::to_string(date)});
    return date;
}

// Returns copies in call order. The log is not emptied between windows, so a test that runs
// several compares against an earlier count.
std::vector<SecurityCall> RecordingSecurity::calls(std::string_view operation) const {
    std::lock_guard lock(m_mutex);
    std::vector<SecurityCall> found;
    for (const SecurityCall& call : m_calls) {
        if (call.operation == operation)
            found.push_back(call);
    }
    return found;
}

void RecordingSecurity::record(std::string operation, std::vector<std::string> arguments) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back({std::move(operation), std::move(arguments)});
}

} // namespace fixture
