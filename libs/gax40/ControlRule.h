#pragma once

#include <string>

namespace GAX40 {

// The rule of one control of a procedure for one group. SCCNOEJEC "1" hides the control (or, with
// SCCVER "D"/"d", disables it); "2" disables it in a form opened for change when SCCVER is not
// blank; anything else leaves it alone.
struct ControlRule {
    std::string control; // as the window names it: "?POL:NRO_POLIZA"
    std::string group;
    char noEjec = ' '; // SCCNOEJEC
    char ver = ' ';    // SCCVER

    friend bool operator==(const ControlRule&, const ControlRule&) = default;
};

} // namespace GAX40
