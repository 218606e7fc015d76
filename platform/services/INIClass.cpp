#include "platform/services/INIClass.h"

#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

// The file holds plain bytes: procedure names, numbers and whatever Windows-1252 text a caller stores.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace platform {

namespace {

constexpr char const* positionKeys[] = {"X", "Y", "Width", "Height"};

struct FileRead {
    bool missing = false;
    int error = 0; // errno when the file exists but could not be read
    std::string contents;
};

FileRead readFile(std::filesystem::path const& file) {
    FileRead read;
    int const fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        read.missing = errno == ENOENT;
        read.error = errno;
        return read;
    }
    char buffer[8192];
    for (;;) {
        ssize_t const count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            read.error = errno;
        if (count <= 0)
            break;
        read.contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return read;
}

// The number of the first line that is neither blank, a comment, a section nor a key, or 0 when the
// whole text reads as a settings file. Any zero byte marks the file as damaged. A lone carriage
// return ends a line too, as the settings reader takes it. A line that opens a section must close it
// at its end: the reader would otherwise file the keys that follow under a name spanning lines,
// which saving then writes as a file that no longer reads. So must a byte order mark stay at the
// very start: one more, which the reader would take as part of a name, is damage.
std::size_t firstBadLine(std::string_view text) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        std::size_t const end = std::min(text.find_first_of("\r\n"), text.size());
        std::string_view line = text.substr(0, end);
        bool const crlf = text.substr(end).starts_with("\r\n");
        text.remove_prefix(std::min(end + (crlf ? 2 : 1), text.size()));
        if (line.find('\0') != std::string_view::npos)
            return number;
        std::size_t const first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        if (line.starts_with(byteOrderMark))
            return number;
        bool const fine =
            line.front() == ';' || line.front() == '#' ||
            (line.front() == '[' && line.find(']') == line.size() - 1) ||
            (line.front() != '[' && line.front() != '=' && line.find('=') != std::string_view::npos);
        if (!fine)
            return number;
    }
    return 0;
}

bool breaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool validSection(std::string_view section) {
    return !section.empty() && !breaksLine(section) && section.find(']') == std::string_view::npos;
}

// A key may not hide its value ("=") nor turn its line into a comment.
bool validKey(std::string_view key) {
    return !key.empty() && !breaksLine(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '#';
}

std::optional<int> toInt(char const* text) {
    if (!text)
        return std::nullopt;
    std::string_view const digits(text);
    int value = 0;
    auto const [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

Error notInitialised() {
    return makeError(ErrorCategory::Io, "El archivo de configuración no está abierto.");
}

} // namespace

class INIClass::Store {
public:
    explicit Store(std::filesystem::path path) : file(std::move(path)) {}

    Result<void> save() {
        std::string contents;
        if (ini.Save(contents, false) < 0)
            return makeError(ErrorCategory::Internal, "No se pudo preparar el archivo de configuración.");
        return writeFileAtomically(file, contents);
    }

    // Keeps the damaged file for whoever wants to look at it and starts afresh.
    Error replaceDamaged(std::string const& why) {
        std::filesystem::path aside = file;
        aside += ".damaged";
        std::error_code ignored;
        std::filesystem::rename(file, aside, ignored);
        ini.Reset();
        auto saved = save();
        std::string text = "El archivo de configuración \"" + file.string() + "\" " + why;
        text += saved.ok() ? "; se ha sustituido por uno nuevo y el anterior se guardó como \"" +
                                 aside.string() + "\"."
                           : "; tampoco se pudo crear uno nuevo: " + saved.error().text;
        spdlog::warn("{}", text);
        return makeError(ErrorCategory::Io, text);
    }

    std::filesystem::path file;
    CSimpleIniA ini{false, false, false};
};

INIClass::INIClass() = default;
INIClass::~INIClass() = default;

Result<void> INIClass::Init(std::filesystem::path file) {
    std::scoped_lock lock(m_mutex);
    m_store = std::make_unique<Store>(std::move(file));
    FileRead const read = readFile(m_store->file);
    if (read.missing)
        return m_store->save();
    if (read.error != 0)
        return m_store->replaceDamaged(std::string("no se pudo leer (") + std::strerror(read.error) + ")");
    if (std::size_t const line = firstBadLine(read.contents); line != 0)
        return m_store->replaceDamaged("estaba dañado (línea " + std::to_string(line) + ")");
    if (m_store->ini.LoadData(read.contents) < 0)
        return m_store->replaceDamaged("estaba dañado");
    return {};
}

void INIClass::Kill() {
    std::scoped_lock lock(m_mutex);
    m_store.reset();
}

std::filesystem::path INIClass::file() const {
    std::scoped_lock lock(m_mutex);
    return m_store ? m_store->file : std::filesystem::path{};
}

std::optional<WindowPosition> INIClass::Fetch(std::string_view procedure) const {
    std::scoped_lock lock(m_mutex);
    if (!m_store)
        return std::nullopt;
    std::string const section(procedure);
    std::optional<int> values[4];
    for (std::size_t i = 0; i < 4; ++i)
        values[i] = toInt(m_store->ini.GetValue(section.c_str(), positionKeys[i], nullptr));
    for (auto const& value : values) {
        if (!value)
            return std::nullopt;
    }
    WindowPosition const position{*values[0], *values[1], *values[2], *values[3]};
    if (position.width <= 0 || position.height <= 0)
        return std::nullopt;
    return position;
}

Result<void> INIClass::Update(std::string_view procedure, WindowPosition const& position) {
    int const values[] = {position.x, position.y, position.width, position.height};
    std::scoped_lock lock(m_mutex);
    if (!m_store)
        return notInitialised();
    if (!validSection(procedure))
        return makeError(ErrorCategory::InvalidValue,
                         "Nombre de procedimiento no válido para la configuración.");
    std::string const section(procedure);
    for (std::size_t i = 0; i < 4; ++i)
        m_store->ini.SetValue(section.c_str(), positionKeys[i], std::to_string(values[i]).c_str());
    return m_store->save();
}

std::optional<std::string> INIClass::TryFetch(std::string_view section, std::string_view key) const {
    std::scoped_lock lock(m_mutex);
    if (!m_store)
        return std::nullopt;
    char const* value =
        m_store->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string INIClass::Fetch(std::string_view section, std::string_view key, std::string_view fallback) const {
    return TryFetch(section, key).value_or(std::string(fallback));
}

Result<void> INIClass::Update(std::string_view section, std::string_view key, std::string_view value) {
    if (!validSection(section) || !validKey(key) || breaksLine(value))
        return makeError(
            ErrorCategory::InvalidValue,
            "La sección, la clave o el valor no se pueden guardar en el archivo de configuración.");
    std::scoped_lock lock(m_mutex);
    if (!m_store)
        return notInitialised();
    m_store->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), std::string(value).c_str());
    return m_store->save();
}

} // namespace platform
