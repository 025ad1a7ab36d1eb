#pragma once

namespace mv::core
{

class CApplication;
class CPoint;
class CPointF;

// Fills the application's input replay hooks with the input player and the input recorder: the
// per-tick replay, the two markers after the GUI, and the Alt+Ctrl+P toggle. The player's replayed
// mouse moves put the real cursor on the matching screen point through the application's host.
void InstallInputReplayHooks(CApplication& application);

// A design point in window pixels: each coordinate times the scale, truncated, plus the truncated
// letterbox offset.
CPoint DesignToWindowPixels(const CPoint& design, const CPointF& scale, const CPointF& offset);

} // namespace mv::core
