#include "libs/gax40/Administrator.h"

#include "libs/gax40/Password.h"

namespace GAX40 {

platform::Result<std::optional<std::string>> ensureAdministrator(SecurityStore& store,
                                                                 std::string_view application) {
    auto count = store.userCount();
    if (!count)
        return count.error();
    if (count.value() > 0)
        return std::optional<std::string>{};
    // The grants come first: if two processes race, both write the same grants, and only one of
    // them can add the user.
    for (std::string_view procedure : moduleProcedures) {
        if (auto granted =
                store.grant(application, procedure, Subject::Group, administratorGroup, true, Rights::all());
            !granted)
            return granted.error();
    }
    std::string password = Password::random(20);
    if (auto added = store.addUser(administratorName, administratorGroup, password); !added) {
        if (added.error().category == platform::ErrorCategory::DuplicateKey)
            return std::optional<std::string>{};
        return added.error();
    }
    return std::optional<std::string>{std::move(password)};
}

} // namespace GAX40
