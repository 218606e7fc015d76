#pragma once

#include <cstdint>
#include <vector>

namespace platform::ui {

// What a window can change about itself after it is shown.
enum class WindowProperty : std::uint8_t { Caption, Geometry, Status, Focus, FocusSet, Error, Alerts };

// What the program can change about one control after the window is shown. A new property of a
// control gets a value here, a setter in Window that records it, and its member in each display.
enum class ControlProperty : std::uint8_t {
    Text,
    Message,
    Value, // with the refusal of what was typed there, which stands for the value shown
    Hidden,
    Disabled,
    ReadOnly,
    Required,
    Selected,
    Rows,
    RowsBefore,
    RowsAfter,
    FirstRows,
    LastRows,
    ListActions,
    Popup,
    RowTips,
    RowStyles,
    LocatorEntry,
    Locates,
    Place,
};
// The last of each: a display that writes every property walks up to these.
inline constexpr WindowProperty lastWindowProperty = WindowProperty::Alerts;
inline constexpr ControlProperty lastControlProperty = ControlProperty::Place;

// A small set of one of the enums above.
template <typename Property> class PropertySet {
public:
    void add(Property p) { m_bits |= bit(p); }
    bool has(Property p) const { return (m_bits & bit(p)) != 0; }
    bool empty() const { return m_bits == 0; }
    PropertySet& operator|=(PropertySet other) {
        m_bits |= other.m_bits;
        return *this;
    }

    // Calls `f` with each property in the set, in the enum's order.
    template <typename F> void forEach(F&& f) const {
        for (std::uint32_t bits = m_bits; bits != 0; bits &= bits - 1)
            f(static_cast<Property>(__builtin_ctz(bits)));
    }

private:
    static std::uint32_t bit(Property p) { return std::uint32_t{1} << static_cast<unsigned>(p); }
    std::uint32_t m_bits = 0;
};

// What changed in a window since its display was last told: the window's own members and, for each
// control that changed, which of its properties did, in the order the controls first changed. A
// display reads the new values from the window itself; this only says where to look, so recording a
// change costs a bit, never a copy.
struct WindowChanges {
    struct Control {
        int number = 0;
        PropertySet<ControlProperty> properties;
    };

    PropertySet<WindowProperty> window;
    std::vector<Control> controls;

    bool empty() const { return window.empty() && controls.empty(); }
};

} // namespace platform::ui
