/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * contents are synced before the rename, and the folder after it. If a step up to the rename
 * fails, the old file stays as it was and an Io error is returned.
 */
#include "platform/services/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

// The verb completes the sentence, as in "No se pudo crear el archivo". The code is the errno
// value.
Error ioError(std::string const& what, std::filesystem::path const& file, int error) {
    return makeError(ErrorCategory::Io,
                     "No se pudo " + what + " el archivo \"" + file.string() + "\": " + std::strerror(error) +
                         ".",
                     std::to_string(error));
}

// One write may take only part: with 10 bytes and 4 written, the loop goes on with the other 6. A
// call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t const written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder itself is synced.
void syncFolder(std::filesystem::path const& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int const fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

Result<void> writeFileAtomically(std::filesystem::path const& file, std::string_view contents) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the counter keeps calls within one apart, as in
    // "a.txt.tmp.812.0".
    std::filesystem::path const temporary =
        file.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);

    // O_EXCL makes the call fail on an existing name instead of writing into that file.
    int const fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return ioError("crear", temporary, errno);
    bool const written = writeAll(fd, contents) && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno.
    int const writeError = errno;
    if (::close(fd) != 0 || !written) {
        int const error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return ioError("escribir", temporary, error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        // Saved before unlink, which may change errno.
        int const error = errno;
        ::unlink(temporary.c_str());
        return ioError("reemplazar", file, error);
    }
    syncFolder(file.parent_path());
    return {};
}

} // namespace platform
