/*
 * Gives the data folder to the user that sessions run as, and tests beforehand what that user can
 * reach. The hand-over works from open directory descriptors, passing each entry through one
 * helper that decides whether to change its owner. The reach test forks a child that takes on the
 * user and answers through its exit status, so the gateway's own identity never changes.
 */
#include "host/gateway/SessionData.h"

#include "host/gateway/SpawnSession.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host::gateway {

namespace {

platform::Error cannot(const std::string& what, const std::filesystem::path& path, int error) {
    return platform::makeError(platform::ErrorCategory::Io,
                               "No se pudo " + what + " " + path.string() + ": " + std::strerror(error),
                               std::to_string(error));
}

// Gives `name` inside the open folder `folder` to the user when it is there, is not a link and has
// one name only.
bool handOver(int folder, const char* name, const SessionUser& user) {
    // A missing entry counts as success: the SQLite side files exist only at times. The link count
    // is looked at for regular files only, since a directory normally has more than one link.
    struct stat found {};
    if (::fstatat(folder, name, &found, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISLNK(found.st_mode) || (S_ISREG(found.st_mode) && found.st_nlink != 1))
        return true;
    return ::fchownat(folder, name, user.uid, user.gid, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

platform::Result<void> handDataTo(const SessionUser& user, const std::filesystem::path& folder,
                                  const std::filesystem::path& sqliteFile) {
    // Later steps name entries relative to this descriptor, so renaming or replacing the folder's
    // path meanwhile cannot redirect them.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return cannot("abrir la carpeta de datos", folder, errno);
    bool handed = ::fchown(dir, user.uid, user.gid) == 0;
    if (handed && !sqliteFile.empty() && sqliteFile.parent_path() == folder) {
        std::string const file = sqliteFile.filename().string();
        // For "base.db" this tries "base.db", "base.db-wal", "base.db-shm" and "base.db-journal";
        // after a failure the rest are skipped.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            handed = handed && handOver(dir, (file + suffix).c_str(), user);
    }
    // When "usuarios" cannot be opened, for instance because no session has created it yet,
    // `handed` stays true and the step is skipped.
    int settings = handed ? ::openat(dir, "usuarios", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (handed && settings >= 0) {
        handed = ::fchown(settings, user.uid, user.gid) == 0;
        // On success the stream owns `settings` and closedir closes it; only the other branch
        // closes it directly.
        DIR* entries = ::fdopendir(settings);
        if (entries) {
            // handOver stands before `&& handed`, so one failure does not stop the remaining
            // entries. Only this level is visited, not folders below it.
            while (dirent* entry = ::readdir(entries))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    handed = handOver(settings, entry->d_name, user) && handed;
            ::closedir(entries);
        } else {
            ::close(settings);
        }
    }
    int const error = errno;
    ::close(dir);
    if (!handed)
        return cannot("dar al usuario " + user.name + " la carpeta de datos", folder, error);
    return {};
}

platform::Result<void> checkSessionReaches(const SessionUser& user, const std::vector<Reach>& paths) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // _exit skips the exit handlers and buffered output that the child copied from the
        // gateway.
        if (becomeUser(user))
            ::_exit(255);
        // The status is the index plus one: if paths[2] fails, the child exits with 3. Stopping at
        // 250 keeps these codes clear of 255, which means the user could not be taken.
        for (std::size_t i = 0; i < paths.size() && i < 250; ++i)
            if (::access(paths[i].path.c_str(), paths[i].mode) != 0)
                ::_exit(static_cast<int>(i) + 1);
        ::_exit(0);
    }
    if (pid < 0)
        return cannot("comprobar las carpetas de las sesiones:", "fork", errno);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and is treated as 255.
    int const code = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    if (code == 0)
        return {};
    if (code == 255 || code > static_cast<int>(paths.size()))
        return platform::makeError(platform::ErrorCategory::Internal,
                                   "No se pudo tomar el usuario " + user.name + " de las sesiones.");
    return platform::makeError(platform::ErrorCategory::Denied,
                               "Las sesiones corren como el usuario " + user.name + ", que no puede usar " +
                                   paths[static_cast<std::size_t>(code - 1)].path.string() +
                                   ": déle acceso (cada carpeta del camino debe dejarlo pasar) o nombre otro "
                                   "usuario con --user.");
}

} // namespace host::gateway
