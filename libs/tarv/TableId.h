#pragma once

#include <cstddef>
#include <cstdint>

namespace TARV {

// The tables of the dictionary, in the order of TARV::tables().
enum class TableId : std::uint8_t { POL, TPZ, IND, PIN, PMQ, MAQ, CRR, CSG, PRO };

inline constexpr std::size_t tableCount = 9;

constexpr std::size_t indexOf(TableId id) {
    return static_cast<std::size_t>(id);
}

} // namespace TARV
