/*
 * Maps a request target to a regular file under one root folder and picks a Content-Type from the
 * file's extension. The constructor settles the root once; resolve then judges the target's text
 * part by part, lets the file system follow links, and compares the outcome with that root. Every
 * refusal is the same NotFound error, so a forbidden path looks just like an absent one.
 */
#include "host/gateway/StaticFiles.h"

#include "host/gateway/HttpText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace host::gateway {

namespace {

platform::Error notFound() {
    return platform::makeError(platform::ErrorCategory::NotFound, "No existe.");
}

} // namespace

StaticFiles::StaticFiles(std::filesystem::path root) {
    std::error_code error;
    // resolve compares this root with a link-free path, so links in the root must be resolved too;
    // the weak form also accepts a folder that does not exist yet.
    m_root = std::filesystem::weakly_canonical(root, error);
    if (error)
        m_root = std::move(root);
}

platform::Result<std::filesystem::path> StaticFiles::resolve(std::string_view target) const {
    // The query goes before decoding, so an encoded question mark stays in the name: "/a%3Fb?v=1"
    // asks for "a?b".
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path.front() != '/')
        return notFound();
    auto decoded = HttpText::percentDecode(path, false);
    if (!decoded)
        return notFound();
    std::filesystem::path relative;
    std::string_view rest = *decoded;
    while (!rest.empty()) {
        // "/css//app.js" gives "", "css", "" and "app.js"; the empty parts are skipped, leaving
        // css/app.js.
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty())
            continue;
        // A leading dot covers "..", "." and hidden files alike.
        if (part.front() == '.' || part.find_first_of(std::string_view("\\\0:", 3)) != std::string_view::npos)
            return notFound();
        relative /= std::string(part);
    }
    // "/" ends here: no index file is put in its place.
    if (relative.empty())
        return notFound();

    std::error_code error;
    std::filesystem::path file = std::filesystem::canonical(m_root / relative, error);
    if (error || !std::filesystem::is_regular_file(file, error))
        return notFound();
    // A link inside the folder must not lead out of it either.
    auto [rootEnd, fileIt] = std::mismatch(m_root.begin(), m_root.end(), file.begin(), file.end());
    // The comparison goes by whole path components: with root /srv/web, the file /srv/web2/a
    // differs at "web2" and is refused, though its text starts the same.
    if (rootEnd != m_root.end())
        return notFound();
    return file;
}

std::string_view StaticFiles::contentType(const std::filesystem::path& file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    // Only the last extension counts, dot included and case-sensitive: "app.min.js" gives ".js",
    // while "APP.JS" falls through to plain bytes.
    std::string extension = file.extension().string();
    for (const auto& [ext, type] : types) {
        if (ext == extension)
            return type;
    }
    return "application/octet-stream";
}

} // namespace host::gateway
