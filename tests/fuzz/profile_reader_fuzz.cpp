/*
 * Fuzzes the profile reader. Bytes that parse as XML are read as a profile from the root's first
 * child, and an accepted uid must pass IsWellFormed or the run traps.
 */
#include "core/Settings.h"
#include "game/shell/Profile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mv::core::CSettings root;
    if (!root.ParseXml(data, size, "fuzz.prf"))
        return 0;
    game::CProfile profile;
    if (profile.Read(*root.GetFirstChildOrEmpty()))
    {
        // An accepted id is always a safe file name.
        if (!game::CProfileUid::IsWellFormed(profile.GetUid().CStr()))
            __builtin_trap();
    }
    return 0;
}
