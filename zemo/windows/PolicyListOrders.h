#pragma once

#include "libs/tarv/Keys.h"
#include "zemo/windows/BrowseSetup.h"

#include <string_view>

namespace ZEMO::query {

// What every list of policies shares: its columns in row order, the order by policy number and the
// five orders of the windows that offer one tab per key.

inline constexpr std::string_view policyFields[] = {"POL:NRO_POLIZA", "POL:F_INICIO",    "POL:F_VENCE",
                                                    "POL:CORREDOR",   "POL:CIA_SEGUROS", "POL:TIPO_POLIZA"};
// The order of the first tab, "Por Poliza": every policy by number, with the entry locator
// ?POL:NRO_POLIZA. Added last, it serves any tab that names no order.
inline constexpr SortSetup byPolicyNumber{.key = Keys::POL::POLLLAVE,
                                          .locator = LocatorKind::Entry,
                                          .locatorControl = "?POL:NRO_POLIZA",
                                          .locatorField = "POL:NRO_POLIZA"};
// One tab per key: expiry date, broker, company and type on tabs 2 to 5, the policy number on the
// first.
inline constexpr SortSetup byEveryKey[] = {
    {.key = Keys::POL::POLLLAVE1,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:F_VENCE",
     .locatorField = "POL:F_VENCE",
     .tab = "?TAB2"},
    {.key = Keys::POL::POLLLAVE2,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:CORREDOR",
     .locatorField = "POL:CORREDOR",
     .tab = "?TAB3"},
    {.key = Keys::POL::POLLLAVE3,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:CIA_SEGUROS",
     .locatorField = "POL:CIA_SEGUROS",
     .tab = "?TAB4"},
    {.key = Keys::POL::POLLLAVE4,
     .locator = LocatorKind::Entry,
     .locatorControl = "?POL:TIPO_POLIZA",
     .locatorField = "POL:TIPO_POLIZA",
     .tab = "?TAB5"},
    byPolicyNumber,
};

} // namespace ZEMO::query
