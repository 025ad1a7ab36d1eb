#pragma once

namespace mv::core
{
class CAtom;
struct SFontTexture;
} // namespace mv::core

namespace mv::graphics
{

// The font manager's lookup of a font's texture: the texture manager's handle for the name and the
// pixel size of its surface. False when no texture bears the name or it has no surface.
bool FindFontTexture(const core::CAtom& image, core::SFontTexture& texture);

// Hands FindFontTexture to the font manager; called once the texture information is built.
void InstallTextureFinder();

} // namespace mv::graphics
