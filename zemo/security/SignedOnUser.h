#pragma once

#include "libs/tarv/SecurityGlobals.h"

#include <cstring>
#include <string_view>

namespace ZEMO {

// GAX::USUARIO up to its zero byte, never past the end of the buffer.
inline std::string_view signedOnUser() {
    return {GAX::USUARIO, strnlen(GAX::USUARIO, sizeof GAX::USUARIO)};
}

} // namespace ZEMO
