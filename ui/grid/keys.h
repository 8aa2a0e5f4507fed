#pragma once
// Key codes that sheets hand to their cells, made from Qt's key events:
// a typed character is one code per byte of its text in the program's code
// page, each as a signed byte value (-128..127); Enter, Escape and Backspace
// are 13, 27 and 8, Ctrl with a letter 1..26; a virtual key is its number
// shifted left by 8 (F1..F12 0x7000..0x7B00; Left and Right at the edge of a
// sheet 0x2500 and 0x2700).
#include <QString>

#include <vector>

class QKeyEvent;

namespace keycode {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kLeftAtEdge = 0x25 << 8;
constexpr int kRightAtEdge = 0x27 << 8;

// F1..F12 as their virtual key x 256; 0 for any other key.
int FunctionKeyCode(int qtKey);

// The character codes a key press types (none for a key that types nothing,
// for Alt combinations and for Ctrl with anything but a letter).
std::vector<int> TypedCodes(const QKeyEvent& event, bool japanese);

// The bytes of a text in the program's code page (CP932 when `japanese`,
// else CP1252), each as a signed byte value.
std::vector<int> TextCodes(const QString& text, bool japanese);

}  // namespace keycode
