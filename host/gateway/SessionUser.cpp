/*
 * Decides which system user sessions run as, by the gateway's effective uid. Without root the
 * answer is empty, meaning no change of user, and naming one is refused. As root, the requested or
 * default name must exist and must be neither root nor in root's group.
 */
#include "host/gateway/SessionUser.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace host::gateway {

platform::Result<std::optional<SessionUser>> chooseSessionUser(std::string_view requested) {
    if (::geteuid() != 0) {
        if (!requested.empty())
            return platform::makeError(platform::ErrorCategory::InvalidValue,
                                       "--user solo sirve cuando la pasarela corre como root; sin root, "
                                       "las sesiones corren con el usuario de la pasarela.");
        return std::optional<SessionUser>{};
    }
    std::string name(requested.empty() ? defaultSessionUser : requested);
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // An unknown name gives 0 with `found` null, so both are tested. The entry's strings live in
    // `buffer`.
    int error = ::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (error != 0 || found == nullptr)
        return platform::makeError(platform::ErrorCategory::NotFound,
                                   "La pasarela corre como root y no existe el usuario del sistema \"" +
                                       name +
                                       "\" con que corren las sesiones: créelo (scripts/setup lo hace) o "
                                       "nombre otro con --user.");
    // Only the primary group is looked at here.
    if (found->pw_uid == 0 || found->pw_gid == 0)
        return platform::makeError(platform::ErrorCategory::InvalidValue,
                                   "Las sesiones no pueden correr como root: el usuario \"" + name +
                                       "\" tiene el uid o el grupo 0; nombre otro con --user.");
    // Holds its own name and plain ids, so nothing points into `buffer` after the return.
    return std::optional<SessionUser>{SessionUser{name, found->pw_uid, found->pw_gid}};
}

} // namespace host::gateway
