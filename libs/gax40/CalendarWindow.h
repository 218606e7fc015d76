#pragma once

#include "platform/core/Dates.h"
#include "platform/ui/WindowManager.h"

namespace GAX40 {

// A month calendar: one button per day, today's marked, the month before and after a button away.
// Pressing a day, or "Hoy", ends it with that date; cancelling or closing ends it with none. The
// focus starts on the date given (today for none) and the keys move it: the arrows by a day or a
// week, PgUp and PgDn by a month, turning the month shown where the focused day leaves it. It opens
// beside the control of the window under it that has the focus, the button that opened it.
class CalendarWindow : public platform::ui::WindowManager {
public:
    CalendarWindow(platform::ui::Window& window, platform::DayCount shownDate, platform::StoredDate today);

    platform::Level init() override;
    platform::Level takeAccepted() override;
    platform::Level takeWindowEvent() override;

    // The day picked, or 0 when none was.
    platform::DayCount picked() const { return m_picked; }

    // The weekday of a day count, Monday 0 to Sunday 6.
    static int weekday(platform::DayCount days);

private:
    void showMonth();
    void moveMonth(int months);
    // Moves the focused day by `days`, or by `months` to the same day (the month's last, where it is
    // shorter), and shows its month; a move past the dates the calendar knows does nothing.
    void moveFocus(int days, int months);
    // The day count of the day on calendar cell `cell` (from 0), or 0 when the cell is outside the month.
    platform::DayCount dayOfCell(int cell) const;

    int m_month = 1;
    int m_year = 2000;
    platform::StoredDate m_today;
    platform::StoredDate m_focused; // the day whose button has the focus, when its month is shown
    platform::DayCount m_picked = 0;
    int m_firstCell = 0; // the number of the first day button
};

// Shows the calendar on the month of `date` (this month for no date) and returns the date picked,
// or `date` itself when the user picked none.
platform::DayCount pickDate(platform::DayCount date);

} // namespace GAX40
