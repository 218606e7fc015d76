/*
 * Draws one month on a fixed grid of day buttons and turns button presses and keys into a date.
 * pickDate() opens the window and runs it; init() prepares it, then keys arrive at
 * takeWindowEvent() and pressed buttons at takeAccepted(). Moves end in showMonth(), which redraws
 * from m_month, m_year and m_focused, so these are set before it is called. The month shown and
 * the focused day can differ: the month buttons change only the month, and the next key brings the
 * two together.
 */
#include "libs/gax40/CalendarWindow.h"

#include "libs/gax40/Resources.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/WindowStack.h"

#include <algorithm>
#include <array>
#include <spdlog/spdlog.h>
#include <string>

namespace GAX40 {

namespace {

// Six weeks of seven days: a 31-day month that starts on a Sunday needs 6 + 31 = 37 cells, more
// than five weeks hold.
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
    // A count that gives no valid date, such as 0, falls back to today. The month and year are
    // copied afterwards so that they follow the fallback.
    if (!platform::isValidDate(m_focused))
        m_focused = today;
    m_month = m_focused.month;
    m_year = m_focused.year;
}

// Day 1 gives (1 - 1 + 3) % 7 = 3, Thursday counted from Monday 0; day 5 gives 0, a Monday.
int CalendarWindow::weekday(platform::DayCount days) {
    // Day 1, 1 January 1801, was a Thursday.
    return static_cast<int>((days - 1 + 3) % 7);
}

platform::Level CalendarWindow::init() {
    if (platform::Level level = WindowManager::init(); level != platform::Level::Benign)
        return level;
    // Day buttons are reached as m_firstCell plus the cell, so their numbers must run on without
    // gaps from ?Dia1. showMonth() and takeAccepted() both depend on this.
    m_firstCell = window().number("?Dia1");
    addItem(window().number("?Cancel"), platform::Response::Cancelled);
    using namespace platform::ui::KeyCode;
    for (int key : {Left, Right, Up, Down, PageUp, PageDown})
        window().alert(key); // the keys takeWindowEvent moves the focused day by
    // Looked up before open(), while the top window is still the caller whose focused control this
    // one is placed beside.
    if (const platform::ui::Window* caller = platform::ui::WindowStack::top())
        window().setBeside(caller->focus());
    (void)open();
    showMonth();
    return platform::Level::Benign;
}

platform::DayCount CalendarWindow::dayOfCell(int cell) const {
    platform::DayCount const first =
        platform::toDayCount({1, static_cast<std::uint8_t>(m_month), static_cast<std::uint16_t>(m_year)});
    // With the 1st on a Thursday (weekday 3), cell 3 is day 1 and cell 0 is day -2, which is
    // outside the month and gives 0.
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
    // Every cell is set again on each call, since a button hidden for one month may carry a day in
    // the next.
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
    // Counting in whole months carries the year: December 2023 plus 1 is 2023 * 12 + 11 + 1 =
    // 24288, which divides into year 2024 and remainder 0, January.
    int const index = m_year * 12 + (m_month - 1) + months;
    int const year = index / 12;
    if (year < platform::firstDateYear || year > platform::lastDateYear)
        return;
    m_year = year;
    m_month = index % 12 + 1;
    showMonth();
}

void CalendarWindow::moveFocus(int days, int months) {
    // After the month buttons the keys go on from the same day of the month shown.
    if (m_focused.month != m_month || m_focused.year != m_year) {
        m_focused = {
            static_cast<std::uint8_t>(std::min<int>(m_focused.day, platform::daysInMonth(m_month, m_year))),
            static_cast<std::uint8_t>(m_month), static_cast<std::uint16_t>(m_year)};
    }
    platform::StoredDate next = m_focused;
    if (months != 0) {
        int const index = next.year * 12 + (next.month - 1) + months;
        int const year = index / 12;
        if (year < platform::firstDateYear || year > platform::lastDateYear)
            return;
        next.year = static_cast<std::uint16_t>(year);
        next.month = static_cast<std::uint8_t>(index % 12 + 1);
        // 31 January moved one month on becomes 28 or 29 February. The shortened day is what is
        // kept, so another move gives the 28th or 29th of March, not the 31st.
        next.day =
            static_cast<std::uint8_t>(std::min<int>(next.day, platform::daysInMonth(next.month, year)));
    } else {
        next = platform::fromDayCount(platform::toDayCount(next) + days);
    }
    // Catches day steps that leave the known dates; the month steps were checked by year above.
    if (!platform::isValidDate(next))
        return;
    m_focused = next;
    m_month = next.month;
    m_year = next.year;
    showMonth();
}

platform::Level CalendarWindow::takeWindowEvent() {
    struct Move {
        int key;
        int days;
        int months;
    };
    using namespace platform::ui::KeyCode;
    // Each row moves by days or by months, never both, because moveFocus() ignores the days when
    // months is not 0.
    static constexpr Move moves[] = {{Left, -1, 0}, {Right, 1, 0},   {Up, -7, 0},
                                     {Down, 7, 0},  {PageUp, 0, -1}, {PageDown, 0, 1}};
    const platform::Event& key = event();
    if (key.kind == platform::EventKind::AlertKey) {
        for (const Move& move : moves) {
            if (move.key == key.key) {
                moveFocus(move.days, move.months);
                return platform::Level::Benign;
            }
        }
    }
    return WindowManager::takeWindowEvent();
}

platform::Level CalendarWindow::takeAccepted() {
    platform::Level const level = WindowManager::takeAccepted();
    int const control = accepted();
    if (control >= m_firstCell && control < m_firstCell + cells) {
        // A cell outside the month stores 0, which also means nothing picked, so the window stays
        // open.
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
