#pragma once

#include "platform/data/DerivedData.h"
#include "platform/data/FileManager.h"

namespace TARV {

// Each insurance company's totals in force, by day: how many of its policies are in force, how many
// machines they link and what those links insure. A policy is in force on a day when it started on
// or before it (or has no start) and expires on or after it; its company is POL:CIA_SEGUROS.
//
// Table CSGVIG holds, per company, one row for each day on which the totals change; a row's totals
// hold from its day (DESDE) until the day before the company's next row, so the totals on a date are
// those of the company's last row at or before it: one index seek, whatever the number of policies.
// Every company with a row has one at day 0 (all zero unless policies have no start), which also
// serialises concurrent writers of one company's rows. A write that changes several companies (a
// policy or a link moving between them) takes them in order of company code, so two such writes in
// opposite directions wait for each other rather than each hold a company the other waits for.
//
// The data layer keeps it (platform::data::DerivedData): every FileManager write to POL or PMQ moves
// the totals of the days the policy is in force, in the write's transaction; a migration of the
// schema computes it afresh.
const platform::data::DerivedData& inForceTotals();

// This thread's FileManager of CSGVIG, for views that read the totals.
platform::data::FileManager& inForceTotalsFile();

} // namespace TARV
