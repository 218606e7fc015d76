/*
 * Finds a field through the catalog; an unknown name gives an empty FieldRef, not an error.
 */
#include "zemo/data/TableFields.h"

#include "libs/tarv/Catalog.h"

namespace ZEMO {

platform::FieldRef tableField(std::string_view name) {
    auto found = TARV::findField(name);
    return found ? found.value() : platform::FieldRef{};
}

} // namespace ZEMO
