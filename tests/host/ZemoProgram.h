#pragma once

#include <string>

namespace hosttest {

struct Ran {
    int status = -1;
    std::string out; // standard output; the log and the messages go to standard error
    std::string err;
};

// Runs the program with `arguments` (already quoted for the shell) and collects what it writes.
Ran runZemo(const std::string& arguments);

} // namespace hosttest
