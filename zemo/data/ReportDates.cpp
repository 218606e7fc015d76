/*
 * Turns expiry bands into date ranges and back, and keeps the report date and band of each thread.
 * Both directions use the same day offsets, so a list limited by a band and a mark on a policy
 * agree.
 */
#include "zemo/data/ReportDates.h"

#include "platform/core/Dates.h"
#include "zemo/data/TableFields.h"

namespace ZEMO {

namespace {

// Days after the report date, both ends included.
struct DayOffsets {
    int from;
    int to;
};

constexpr DayOffsets offsets(ExpiryBand band) {
    switch (band) {
    case ExpiryBand::Expired:
        break;
    case ExpiryBand::Within30:
        return {0, 30};
    case ExpiryBand::Within60:
        return {31, 60};
    case ExpiryBand::Within90:
        return {61, 90};
    }
    // An empty range for Expired, which both callers handle before using the offsets.
    return {0, -1};
}

} // namespace

DateSpan bandDates(ExpiryBand band, platform::StoredDate date) {
    platform::DayCount const day = platform::toDayCount(date);
    DayOffsets const days = offsets(band);
    if (band == ExpiryBand::Expired)
        return {platform::StoredDate{1, 1, platform::firstDateYear}, platform::fromDayCount(day - 1)};
    return {platform::fromDayCount(day + days.from), platform::fromDayCount(day + days.to)};
}

BandOf expiryBand(platform::StoredDate expiry, platform::StoredDate date) {
    if (!platform::isValidDate(expiry))
        return {};
    // With 45 days left the band is Within60 (31 to 60); 0 is Within30, -1 is Expired and 91 is in
    // none.
    platform::DayCount const left = platform::toDayCount(expiry) - platform::toDayCount(date);
    for (ExpiryBand band : expiryBands) {
        DayOffsets const days = offsets(band);
        if (band == ExpiryBand::Expired ? left < 0 : left >= days.from && left <= days.to)
            return {true, band};
    }
    return {};
}

ReportDates& reportDates() {
    // Set up at a thread's first call. A later change of date leaves band as it was; whoever
    // changes it sets the band too.
    thread_local ReportDates dates{platform::today(), bandDates(ExpiryBand::Expired, platform::today())};
    return dates;
}

platform::FieldRef reportField(std::string_view name) {
    if (name == "REP:FECHA") {
        ReportDates& dates = reportDates();
        return {platform::FieldType::Date, &dates.date, sizeof dates.date};
    }
    return tableField(name);
}

} // namespace ZEMO
