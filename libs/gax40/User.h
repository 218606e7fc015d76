#pragma once

#include <string>

namespace GAX40 {

// A stored user: the name signed on with, the group, and the hash of the password.
struct User {
    std::string name;
    std::string group;
    std::string passwordHash;
};

} // namespace GAX40
