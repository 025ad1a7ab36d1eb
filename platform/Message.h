#pragma once

#include <cstdint>

namespace plat
{

class CWindow;

// One window message as the host's loop hands it on: the Windows message number with its
// parameters (platform/WindowsMessages.h) and the time it was taken, in milliseconds of the
// event clock.
struct SMessage
{
    CWindow* window = nullptr;
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    uint32_t time = 0;
};

struct SPoint
{
    int x = 0;
    int y = 0;
};

struct SRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace plat
