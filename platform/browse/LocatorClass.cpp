#include "platform/browse/LocatorClass.h"

namespace platform::browse {

Level LocatorClass::init(int control, FieldRef field, bool noCase, BrowseClass& list) {
    if (noCase)
        return Level::Fatal;
    m_control = control;
    m_field = field;
    m_noCase = noCase;
    m_list = &list;
    return Level::Benign;
}

} // namespace platform::browse
