// Windows' key messages in the layer's terms: each key by its place on the keyboard, the arrows
// told from the keypad's keys at the same scan codes by the message's extended bit, the system's
// repeat and Ctrl read from the message.
#include <gtest/gtest.h>

#include <array>

#include "raylib.h"
#include "windows_keys.hpp"

namespace {

struct Place {
    unsigned scan_code;
    bool extended;
    int key_code;
};

// What a WM_KEYDOWN's lParam carries: the scan code in bits 16 to 23, the extended bit 24, and
// bit 30 set when the key was down already.
long long lparam(unsigned scan_code, bool extended, bool was_down) {
    return static_cast<long long>((static_cast<unsigned long long>(scan_code) << 16) | (extended ? 1ull << 24 : 0) |
                                  (was_down ? 1ull << 30 : 0) | 1u);
}

TEST(WindowsKeys, NamesEachKeyByItsPlace) {
    constexpr std::array<Place, 16> places{{
        {0x4B, true, KEY_LEFT},   {0x4D, true, KEY_RIGHT},   {0x48, true, KEY_UP},
        {0x50, true, KEY_DOWN},   {0x39, false, KEY_SPACE},  {0x01, false, KEY_ESCAPE},
        {0x19, false, KEY_P},     {0x10, false, 'Q'},        {0x1E, false, 'A'},
        {0x32, false, 'M'},       {0x58, false, KEY_F12},    {0x3B, false, 290},
        {0x0B, false, '0'},       {0x02, false, '1'},        {0x1D, false, KEY_LEFT_CONTROL},
        {0x1D, true, KEY_RIGHT_CONTROL},
    }};
    for (const Place& place : places) {
        EXPECT_EQ(windows_keys::key_code_for(place.scan_code, place.extended), place.key_code)
            << "scan code 0x" << std::hex << place.scan_code << (place.extended ? " extended" : "");
    }
}

// The keypad's 4, 6, 8 and 2 sit at the arrows' scan codes without the extended bit, and the
// keypad's Enter at Enter's with it: none of them is a key the game reads.
TEST(WindowsKeys, KeepsTheKeypadApartFromTheArrows) {
    for (const unsigned scan_code : {0x4Bu, 0x4Du, 0x48u, 0x50u}) EXPECT_EQ(windows_keys::key_code_for(scan_code, false), 0);
    EXPECT_EQ(windows_keys::key_code_for(0x19, true), 0);
    EXPECT_EQ(windows_keys::key_code_for(0x7F, false), 0);
}

TEST(WindowsKeys, ReadsTheRepeatAndCtrlFromTheMessage) {
    const keyboard::KeyEvent first = windows_keys::key_event(true, lparam(0x58, false, false), true);
    EXPECT_EQ(first.key_code, KEY_F12);
    EXPECT_TRUE(first.down);
    EXPECT_FALSE(first.repeat);
    EXPECT_TRUE(first.control_held);

    const keyboard::KeyEvent repeated = windows_keys::key_event(true, lparam(0x4B, true, true), false);
    EXPECT_EQ(repeated.key_code, KEY_LEFT);
    EXPECT_TRUE(repeated.repeat);
    EXPECT_FALSE(repeated.control_held);

    // A key coming up always had been down: that is no repeat.
    const keyboard::KeyEvent up = windows_keys::key_event(false, lparam(0x4B, true, true), true);
    EXPECT_FALSE(up.down);
    EXPECT_FALSE(up.repeat);
}

}  // namespace
