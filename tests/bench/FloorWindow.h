#pragma once

#include <cstdint>

struct SDL_Window;

namespace mvbench
{

// The floor programs' window: SDL2, an OpenGL 3.3 core context, full screen at the desktop's size
// as the game opens it, and nothing else.
class CFloorWindow
{
public:
    CFloorWindow() = default;
    ~CFloorWindow();
    CFloorWindow(const CFloorWindow&) = delete;
    CFloorWindow& operator=(const CFloorWindow&) = delete;

    bool Open();
    void Swap();
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace mvbench
