#pragma once

#include "platform/core/FieldRef.h"
#include "platform/core/StoredDate.h"

#include <array>
#include <string_view>

namespace ZEMO {

// The expiry bands of the expiry report and of the marks on policy lists, as days from a date: a
// policy expired before the date, or expiring on the date or within 30, 31 to 60, 61 to 90 days
// after it.
enum class ExpiryBand : unsigned char {
    Expired,
    Within30,
    Within60,
    Within90,
};
inline constexpr std::array<ExpiryBand, 4> expiryBands{ExpiryBand::Expired, ExpiryBand::Within30,
                                                       ExpiryBand::Within60, ExpiryBand::Within90};

// The first and last expiry date of `band` for a report drawn up on `date`. The expired band starts
// at the first valid date, so a policy without an expiry date is in no band.
struct DateSpan {
    platform::StoredDate from;
    platform::StoredDate to;
};
DateSpan bandDates(ExpiryBand band, platform::StoredDate date);

// The band of a policy expiring on `expiry` seen from `date`; none past 90 days or without a date.
struct BandOf {
    bool found = false;
    ExpiryBand band = ExpiryBand::Expired;
};
BandOf expiryBand(platform::StoredDate expiry, platform::StoredDate date);

// What the report views of one thread compare with: the date the report is drawn up for (the
// entry ?REP:FECHA edits it) and the expiry band being listed. A report window and its views work
// on their own thread's.
struct ReportDates {
    platform::StoredDate date{};
    DateSpan band{};
};
ReportDates& reportDates();

// Where a report window's entries keep their values: "REP:FECHA" is this thread's report date,
// any other name a table field (as tableField).
platform::FieldRef reportField(std::string_view name);

} // namespace ZEMO
