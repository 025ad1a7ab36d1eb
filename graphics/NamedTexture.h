#pragma once

#include <cstdint>

namespace mv::graphics
{

class CTexture;

// A texture drawn by name every frame: the texture manager's handle of the name, looked up again
// only when the manager's table has changed since (another catalogue load). The handle itself
// follows its surface through device loss and reloads, so nothing else makes the lookup stale.
// Main thread only.
class CNamedTexture
{
public:
    // `name` must live as long as the object (a literal).
    explicit CNamedTexture(const char* name) : m_Name(name) {}

    // Null when the newest table has no texture of the name.
    const CTexture* Get();

private:
    const char* m_Name;
    const CTexture* m_Texture = nullptr;
    // The manager's table stamp at the lookup; 0, no table, finds nothing.
    uint32_t m_Stamp = 0;
};

} // namespace mv::graphics
