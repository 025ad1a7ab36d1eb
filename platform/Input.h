#pragma once

#include "platform/Message.h"

#include <cstdint>

namespace plat
{

class CWindow;

// The high bit of a key state: the key is down now.
constexpr uint16_t KEY_STATE_DOWN = 0x8000;

// The live input services. They go through this table so that tests can put their own in place
// (and ResetInputFunctions puts SDL's back).
struct SInputFunctions
{
    uint16_t (*getAsyncKeyState)(uint32_t virtualKey);
    bool (*getCursorPos)(SPoint& screenPoint);
    bool (*setCursorPos)(const SPoint& screenPoint);
    bool (*setCapture)(CWindow* window);
    bool (*releaseCapture)();
};

SInputFunctions& InputFunctions();
void ResetInputFunctions();

// KEY_STATE_DOWN when the key (a Windows virtual key, mouse buttons included) is down.
uint16_t GetAsyncKeyState(uint32_t virtualKey);
// Screen coordinates: the client origin of a window plus its client coordinates.
bool GetCursorPos(SPoint& screenPoint);
bool SetCursorPos(const SPoint& screenPoint);
// Mouse events keep going to the window while a button is held outside it.
bool SetCapture(CWindow* window);
bool ReleaseCapture();

} // namespace plat
