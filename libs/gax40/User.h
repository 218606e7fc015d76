#pragma once

#include <string>

namespace GAX40 {

// A stored user: the name signed on with and the group. The password's hash is kept apart, where
// only the gateway reads it (PasswordStore).
struct User {
    std::string name;
    std::string group;
};

} // namespace GAX40
