#pragma once

namespace platform::ui {

// Key codes of alerted keys: the key's base code plus the held modifiers.
namespace KeyCode {
inline constexpr int MouseLeft2 = 5; // double-click of the left button
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int F1 = 112; // F2 ... F12 follow in order

inline constexpr int Shift = 0x100;
inline constexpr int Ctrl = 0x200;
inline constexpr int Alt = 0x400;
// A printable character typed on a control: Character plus its Windows-1252 code.
inline constexpr int Character = 0x800;

constexpr int character(unsigned char c) {
    return Character + c;
}

constexpr int function(int n) {
    return F1 + n - 1;
}

inline constexpr int AltF11 = Alt + function(11); // 1146
inline constexpr int AltF12 = Alt + function(12); // 1147
} // namespace KeyCode

static_assert(KeyCode::AltF11 == 1146 && KeyCode::AltF12 == 1147);

} // namespace platform::ui
