/*
 * Keeps users' password hashes in one small text file that is read whole and replaced whole. A
 * lookup goes through read() and takes no lock, since rename() swaps in a finished file. The
 * modifying methods hand a lambda to change(), which takes the lock, reads the map, applies the
 * lambda and calls write(). When read() fails nothing is written back, so a refused or malformed
 * file stays as it was.
 */
#include "libs/gax40/PasswordFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GAX40 {

using platform::ErrorCategory;
using platform::makeError;
using platform::Result;

namespace {

// Takes the error number as an argument because a later call, such as close(), may change errno.
Result<void> failed(const std::string& what, const std::filesystem::path& file, int error) {
    return makeError(ErrorCategory::Io,
                     "No se pudo " + what + " el archivo de claves " + file.string() + ": " +
                         std::strerror(error),
                     std::to_string(error));
}

// Space, control bytes, bytes from 0x7F up and the percent sign become %XX, so a name can hold
// neither the tab nor the newline that delimit a line. In Windows-1252 "Peña 1" becomes
// "Pe%F1a%201".
std::string escaped(std::string_view name) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        // As a signed char 0xF1 would be negative, and the shift below would index outside hex.
        auto const byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7F && byte != '%') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

// The value of an upper-case hexadecimal digit, as escaped() writes them.
std::optional<int> digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Undoes escaped(). A percent sign without two upper-case hexadecimal digits after it gives
// nothing: in "a%4" it stands at 1, and 1 + 2 reaches the size, 3.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        auto const high = digit(text[i + 1]);
        auto const low = digit(text[i + 2]);
        if (!high || !low)
            return std::nullopt;
        out += static_cast<char>(*high << 4 | *low);
        i += 2;
    }
    return out;
}

// Holds the lock of the file while it lives.
class Lock {
public:
    explicit Lock(int fd) : m_fd(fd) {}
    // A copy would close the same descriptor twice and drop the lock early, since closing it is
    // what releases the flock.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

} // namespace

// Only the last extension is replaced: "/data/zemo.v2.sqlite" gives "/data/zemo.v2.credentials".
std::filesystem::path PasswordFile::besideDatabase(const std::filesystem::path& database) {
    return database.parent_path() / (database.stem().string() + ".credentials");
}

Result<PasswordFile::Hashes> PasswordFile::read() const {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from hanging on a FIFO put
    // under this name.
    int fd = ::open(m_file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file means no user has a hash yet; the first change creates it.
        if (errno == ENOENT)
            return Hashes{};
        return failed("leer", m_file, errno).error();
    }
    struct stat found {};
    // Checked on the open descriptor, not the path, so the file examined is the one read even if
    // the name is replaced meanwhile. Mode 0640 leaves 040 under the mask and is refused; 0600
    // leaves 0.
    bool const trusted = ::fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && found.st_uid == ::geteuid() &&
                         (found.st_mode & 077) == 0;
    if (!trusted) {
        ::close(fd);
        return makeError(ErrorCategory::Denied,
                         "El archivo de claves " + m_file.string() +
                             " no es un archivo de este usuario de modo 0600; no se usa.");
    }
    std::string text;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    int const error = errno;
    ::close(fd);
    if (got < 0)
        return failed("leer", m_file, error).error();

    Hashes hashes;
    std::size_t start = 0;
    // The last line may lack its newline. An empty line has no tab, so it fails the whole read
    // like any other malformed line; skipping it would let change() write the file back without
    // it.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        std::size_t tab = line.find('\t');
        auto name = tab == std::string_view::npos ? std::nullopt : unescaped(line.substr(0, tab));
        if (!name)
            return makeError(ErrorCategory::InvalidValue, "El archivo de claves " + m_file.string() +
                                                              " tiene una línea que no es usuario y clave.");
        hashes[*name] = std::string(line.substr(tab + 1));
    }
    return hashes;
}

// The hash is written unescaped, so it must hold no newline; a tab in it would survive, as read()
// splits at the first one.
Result<void> PasswordFile::write(const Hashes& hashes) const {
    std::string text;
    for (const auto& [name, hash] : hashes)
        text += escaped(name) + '\t' + hash + '\n';
    // In the same folder, hence the same file system, which rename() needs to replace the old file
    // in one step.
    std::string temporary = m_file.string() + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600, a name nobody else holds
    if (fd < 0)
        return failed("escribir", m_file, errno);
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        written = wrote > 0 || (wrote < 0 && errno == EINTR);
        if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
    }
    // Flushed before the rename, so that the name does not come to point at contents a crash could
    // still lose.
    written = written && ::fsync(fd) == 0;
    int error = errno;
    ::close(fd);
    if (written && ::rename(temporary.c_str(), m_file.c_str()) == 0) {
        // The new name lasts once the folder is on disk too.
        int folder = ::open(m_file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return {};
    }
    error = errno ? errno : error;
    ::unlink(temporary.c_str());
    return failed("escribir", m_file, error);
}

// The lock is on a separate file because write() replaces the password file itself: a lock on the
// old one would not stop a writer that opens the new one. It is held from before the read until
// after the write.
Result<void> PasswordFile::change(const std::function<void(Hashes&)>& change) {
    std::string lockName = m_file.string() + ".lock";
    int lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (lock < 0)
        return failed("bloquear", m_file, errno);
    Lock held(lock);
    int locked = 0;
    while ((locked = ::flock(lock, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0)
        return failed("bloquear", m_file, errno);
    auto hashes = read();
    if (!hashes)
        return hashes.error();
    // This calls the parameter, which hides the method of the same name.
    change(hashes.value());
    return write(hashes.value());
}

Result<std::optional<std::string>> PasswordFile::hashOf(std::string_view user) {
    auto hashes = read();
    if (!hashes)
        return hashes.error();
    auto found = hashes->find(user);
    if (found == hashes->end())
        return std::optional<std::string>{};
    return std::optional<std::string>{found->second};
}

Result<void> PasswordFile::setHash(std::string_view user, std::string_view hash) {
    return change([&](Hashes& hashes) { hashes[std::string(user)] = std::string(hash); });
}

// The comparison runs under the lock, so a hash set since the caller read `oldHash` is kept.
Result<void> PasswordFile::replaceHash(std::string_view user, std::string_view oldHash,
                                       std::string_view newHash) {
    return change([&](Hashes& hashes) {
        auto found = hashes.find(user);
        if (found != hashes.end() && found->second == oldHash)
            found->second = std::string(newHash);
    });
}

Result<void> PasswordFile::removeHash(std::string_view user) {
    return change([&](Hashes& hashes) {
        if (auto found = hashes.find(user); found != hashes.end())
            hashes.erase(found);
    });
}

// emplace() leaves an existing entry alone, so for a user listed twice the first hash counts. The
// single write() stores all of them together.
Result<void> PasswordFile::adopt(const std::vector<std::pair<std::string, std::string>>& moved) {
    return change([&](Hashes& hashes) {
        for (const auto& [user, hash] : moved)
            hashes.emplace(user, hash);
    });
}

} // namespace GAX40
