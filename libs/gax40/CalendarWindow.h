#pragma once

#include "platform/core/Dates.h"
#include "platform/ui/WindowManager.h"

namespace GAX40 {

// A month calendar: one button per day, today's marked, the month before and after a button away.
// Pressing a day, or "Hoy", ends it with that date; cancelling or closing ends it with none.
class CalendarWindow : public platform::ui::WindowManager {
public:
    CalendarWindow(platform::ui::Window& window, platform::DayCount shownDate, platform::StoredDate today);

    platform::Level init() override;
    platform::Level takeAccepted() override;

    // The day picked, or 0 when none was.
    platform::DayCount picked() const { return m_picked; }

    // The weekday of a day count, Monday 0 to Sunday 6.
    static int weekday(platform::DayCount days);

private:
    void showMonth();
    void moveMonth(int months);
    // The day count of the day on calendar cell `cell` (from 0), or 0 when the cell is outside the month.
    platform::DayCount dayOfCell(int cell) const;

    int m_month = 1;
    int m_year = 2000;
    platform::StoredDate m_today;
    platform::StoredDate m_focused; // the date given, whose button gets the focus
    platform::DayCount m_picked = 0;
    int m_firstCell = 0; // the number of the first day button
};

// Shows the calendar on the month of `date` (this month for no date) and returns the date picked,
// or `date` itself when the user picked none.
platform::DayCount pickDate(platform::DayCount date);

} // namespace GAX40
