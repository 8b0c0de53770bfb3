#include "windows_keys.hpp"

#include <array>
#include <string_view>

#include "raylib.h"

namespace windows_keys {
namespace {

struct KeyName {
    unsigned scan_code;
    bool extended;
    int key_code;
};

// The header's keys, each at its place; letters, digits and F1 to F12 follow from the rows below.
constexpr std::array<KeyName, 8> NAMED_KEYS{{
    {0x39, false, KEY_SPACE},
    {0x01, false, KEY_ESCAPE},
    {0x4D, true, KEY_RIGHT},
    {0x4B, true, KEY_LEFT},
    {0x50, true, KEY_DOWN},
    {0x48, true, KEY_UP},
    {0x1D, false, KEY_LEFT_CONTROL},
    {0x1D, true, KEY_RIGHT_CONTROL},
}};

// The letters' three rows, each from its first scan code, as a US keyboard prints them.
struct LetterRow {
    unsigned first_scan_code;
    std::string_view letters;
};
constexpr std::array<LetterRow, 3> LETTER_ROWS{{{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}}};

constexpr unsigned DIGIT_ONE = 0x02;  // 1 to 9, then 0 at 0x0B
constexpr unsigned DIGIT_ZERO = 0x0B;
constexpr unsigned F1 = 0x3B;  // F1 to F10 in a row
constexpr unsigned F11 = 0x57;
constexpr unsigned F12 = 0x58;

int unextended_key_code(unsigned scan_code) {
    for (const LetterRow& row : LETTER_ROWS) {
        if (scan_code >= row.first_scan_code && scan_code < row.first_scan_code + row.letters.size()) {
            return row.letters[scan_code - row.first_scan_code];
        }
    }
    if (scan_code >= DIGIT_ONE && scan_code < DIGIT_ZERO) return keyboard::KEY_CODE_ZERO + 1 + static_cast<int>(scan_code - DIGIT_ONE);
    if (scan_code == DIGIT_ZERO) return keyboard::KEY_CODE_ZERO;
    if (scan_code >= F1 && scan_code < F1 + 10) return keyboard::KEY_CODE_F1 + static_cast<int>(scan_code - F1);
    if (scan_code == F11) return keyboard::KEY_CODE_F1 + 10;
    if (scan_code == F12) return keyboard::KEY_CODE_F1 + 11;
    return 0;
}

}  // namespace

int key_code_for(unsigned scan_code, bool extended) {
    for (const KeyName& name : NAMED_KEYS) {
        if (name.scan_code == scan_code && name.extended == extended) return name.key_code;
    }
    return extended ? 0 : unextended_key_code(scan_code);
}

keyboard::KeyEvent key_event(bool down, long long message_lparam, bool control_held) {
    const auto bits = static_cast<unsigned long long>(message_lparam);
    const unsigned scan_code = static_cast<unsigned>((bits >> 16) & 0xFFu);
    const bool extended = ((bits >> 24) & 1u) != 0;
    const bool was_down = ((bits >> 30) & 1u) != 0;  // the system's key repeat
    return {.key_code = key_code_for(scan_code, extended),
            .down = down,
            .repeat = down && was_down,
            .control_held = down && control_held};
}

}  // namespace windows_keys
