#pragma once

#include "libs/gax40/Rights.h"

#include <string>

namespace GAX40 {

// Who a grant is for. A user's own grant on a procedure wins over their group's, refusal included.
enum class Subject : char {
    User = 'U',
    Group = 'G',
};

// One stored grant on a procedure: whether the subject may run it and, if so, with which rights.
struct Grant {
    Subject subject = Subject::User;
    std::string name; // the user's or the group's name
    bool allowed = false;
    Rights rights;
};

} // namespace GAX40
