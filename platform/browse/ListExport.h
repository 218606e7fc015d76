#pragma once

#include "platform/core/ListFormat.h"
#include "platform/ui/Download.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace platform::ui {
class Window;
}

namespace platform::browse {

// Writes the rows of a list as the spreadsheet CSV (docs/csv.md) to a download, a page at a time:
// the headers of the list's columns first, then each row's texts as the list shows them. While it
// runs it shows its progress in the window's status bar, and it stops as soon as the download says
// the user cancelled.
class ListExport {
public:
    ListExport(ui::Download& download, ui::Window& window, const ListFormat& format);

    // Whether the user is still waiting for the file.
    bool running() const { return m_running; }
    // Adds a page of rows (Windows-1252 texts, one per column); false once the user cancelled.
    bool add(const std::vector<std::vector<std::string>>& rows);
    // Sends the rest and ends the file: complete, or abandoned after a cancel or a failure. Tells
    // the user how it ended in the status bar.
    void finish(bool complete);

    std::size_t rows() const { return m_rows; }

    // The file name for a window's list: its caption, without the characters file names may not
    // hold, and ".csv".
    static std::string fileName(const std::string& caption);
    // The header of column `column` of `format`: its own, or that of the group over it when it has
    // none (Windows-1252).
    static std::string header(const ListFormat& format, std::size_t column);

    // Bytes gathered before they are handed to the download.
    static constexpr std::size_t partBytes = 64 * 1024;

private:
    bool flush();
    void showProgress(bool force);

    ui::Download& m_download;
    ui::Window& m_window;
    std::size_t m_columns;
    std::string m_part;
    std::size_t m_rows = 0;
    bool m_running = true;
    std::chrono::steady_clock::time_point m_shown;
};

} // namespace platform::browse
