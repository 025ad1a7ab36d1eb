#pragma once

#include "graphics/TextRender.h"

namespace mv::graphics
{

// Finds the character under a point, or in nearest mode the character of the point's line whose
// middle is closest to it.
class CTextRender::WalkModuleHitTester : public CTextRender::WalkModule
{
public:
    static constexpr uint32_t kFarAway = 1000000;

    void Setup(const core::CPoint* point, bool exact, int32_t* index, bool* leftHalf, bool* upperHalf);

    bool OnChar(Params& params, const CharInfo& info) override;

private:
    void Take(const Params& params, const CharInfo& info);

    uint32_t m_BestDistance = kFarAway;
    bool m_Exact = false;
    bool* m_LeftHalf = nullptr;
    bool* m_UpperHalf = nullptr;
    int32_t* m_Index = nullptr;
    const core::CPoint* m_Point = nullptr;
};

} // namespace mv::graphics
