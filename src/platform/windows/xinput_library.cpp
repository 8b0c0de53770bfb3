#include "xinput_library.hpp"

namespace xinput_library {

xinput_gamepads::ReadSlot load() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        const HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) continue;
        if (const FARPROC found = GetProcAddress(library, "XInputGetState")) {
            // Held for the rest of the program; a procedure's address goes through the
            // generic procedure type to its own.
            return reinterpret_cast<xinput_gamepads::ReadSlot>(reinterpret_cast<void (*)()>(found));
        }
        FreeLibrary(library);
    }
    return nullptr;
}

}  // namespace xinput_library
