#include "libs/gax40/CalendarWindow.h"

#include "libs/gax40/Resources.h"

#include <array>
#include <spdlog/spdlog.h>
#include <string>

namespace GAX40 {

namespace {

constexpr int cells = 42;

constexpr std::array<char const*, 12> monthNames{"Enero",      "Febrero", "Marzo",     "Abril",
                                                 "Mayo",       "Junio",   "Julio",     "Agosto",
                                                 "Septiembre", "Octubre", "Noviembre", "Diciembre"};

platform::FieldRef bindNothing(std::string_view) {
    return {};
}

} // namespace

CalendarWindow::CalendarWindow(platform::ui::Window& window, platform::DayCount shownDate,
                               platform::StoredDate today)
    : WindowManager(window), m_today(today) {
    m_focused = platform::fromDayCount(shownDate);
    platform::StoredDate const shown = platform::isValidDate(m_focused) ? m_focused : today;
    m_month = shown.month;
    m_year = shown.year;
}

int CalendarWindow::weekday(platform::DayCount days) {
    // Day 1, 1 January 1801, was a Thursday.
    return static_cast<int>((days - 1 + 3) % 7);
}

platform::Level CalendarWindow::init() {
    if (platform::Level level = WindowManager::init(); level != platform::Level::Benign)
        return level;
    m_firstCell = window().number("?Dia1");
    addItem(window().number("?Cancel"), platform::Response::Cancelled);
    (void)open();
    showMonth();
    return platform::Level::Benign;
}

platform::DayCount CalendarWindow::dayOfCell(int cell) const {
    platform::DayCount const first =
        platform::toDayCount({1, static_cast<std::uint8_t>(m_month), static_cast<std::uint16_t>(m_year)});
    int const day = cell - weekday(first) + 1;
    if (day < 1 || day > platform::daysInMonth(m_month, m_year))
        return 0;
    return first + day - 1;
}

void CalendarWindow::showMonth() {
    window().setText(window().number("?Mes"),
                     std::string(monthNames[m_month - 1]) + " " + std::to_string(m_year));
    window().setDisabled(window().number("?Anterior"), m_year == platform::firstDateYear && m_month == 1);
    window().setDisabled(window().number("?Siguiente"), m_year == platform::lastDateYear && m_month == 12);
    for (int cell = 0; cell < cells; ++cell) {
        platform::DayCount const days = dayOfCell(cell);
        int const button = m_firstCell + cell;
        window().setHidden(button, days == 0);
        if (days == 0) {
            window().setText(button, "");
            continue;
        }
        platform::StoredDate const date = platform::fromDayCount(days);
        std::string const number = std::to_string(date.day);
        // Today stands out by its brackets; the date given gets the focus.
        window().setText(button, date == m_today ? "[" + number + "]" : number);
        if (date == m_focused)
            window().setFocus(button);
    }
}

void CalendarWindow::moveMonth(int months) {
    int const index = m_year * 12 + (m_month - 1) + months;
    int const year = index / 12;
    if (year < platform::firstDateYear || year > platform::lastDateYear)
        return;
    m_year = year;
    m_month = index % 12 + 1;
    showMonth();
}

platform::Level CalendarWindow::takeAccepted() {
    platform::Level const level = WindowManager::takeAccepted();
    int const control = accepted();
    if (control >= m_firstCell && control < m_firstCell + cells) {
        m_picked = dayOfCell(control - m_firstCell);
        if (m_picked != 0)
            return setResponse(platform::Response::Completed);
    } else if (control == window().number("?Hoy")) {
        m_picked = platform::toDayCount(m_today);
        return setResponse(platform::Response::Completed);
    } else if (control == window().number("?Anterior")) {
        moveMonth(-1);
    } else if (control == window().number("?Siguiente")) {
        moveMonth(1);
    }
    return level;
}

platform::DayCount pickDate(platform::DayCount date) {
    auto window = openWindow("P1$CALENDARIO", bindNothing);
    if (!window) {
        spdlog::error("GAX40: the calendar could not be opened: {}", window.error().text);
        return date;
    }
    CalendarWindow calendar(*window.value(), date, platform::today());
    calendar.run();
    return calendar.picked() != 0 ? calendar.picked() : date;
}

} // namespace GAX40
