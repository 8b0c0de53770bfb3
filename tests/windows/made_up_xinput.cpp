// A made-up XInput for the tests under Wine, which has no gamepad to give here: built as
// xinput1_4.dll and put in the system folder of a game's own Wine prefix in the place of Wine's
// (tests/wine/plonko_under_wine.sh.in), it reads the slots from a file in the game's working
// folder, named by PLONKO_MADE_UP_GAMEPADS, each time a slot is read: one line a slot, either
// "-" (no gamepad) or the buttons in hexadecimal and the left stick's two axes, as XInput gives
// them ("0004 0 0" holds the pad's left). A slot with no line has no gamepad.
#include <windows.h>
#include <xinput.h>

#include <cstdio>

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE* state) {
    char name[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("PLONKO_MADE_UP_GAMEPADS", name, sizeof name);
    if (length == 0 || length >= sizeof name) return ERROR_DEVICE_NOT_CONNECTED;
    std::FILE* slots = std::fopen(name, "r");
    if (slots == nullptr) return ERROR_DEVICE_NOT_CONNECTED;
    DWORD status = ERROR_DEVICE_NOT_CONNECTED;
    char line[128];
    unsigned buttons = 0;
    int x = 0;
    int y = 0;
    for (DWORD index = 0; std::fgets(line, sizeof line, slots) != nullptr; ++index) {
        if (index != slot || std::sscanf(line, "%x %d %d", &buttons, &x, &y) != 3) continue;
        *state = XINPUT_STATE{};
        state->Gamepad.wButtons = static_cast<WORD>(buttons);
        state->Gamepad.sThumbLX = static_cast<SHORT>(x);
        state->Gamepad.sThumbLY = static_cast<SHORT>(y);
        status = ERROR_SUCCESS;
    }
    std::fclose(slots);
    return status;
}
