#pragma once

#include "core/Rect.h"

#include <cstdint>
#include <memory>

namespace mv::core
{
class CPoint;
}
namespace mv::graphics
{
class CRenderer;
}
namespace mv::misc::anim
{
class CClip;
}
namespace qe
{
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

// The button in the lower left corner that opens the notepad. It animates when a note arrives and
// shows a changed picture until the notepad has been opened since.
class CNewsButton
{
public:
    enum EState : uint32_t
    {
        StateNormal = 1,
        StateHovered = 2,
        StateNews = 3,
        StateNewsHovered = 4,
        StateNewMessage = 5
    };
    static constexpr int32_t kNewMessageTime = 2900;
    static constexpr uint32_t kSaveSize = 4;

    CNewsButton();
    ~CNewsButton();
    CNewsButton(const CNewsButton&) = delete;
    CNewsButton& operator=(const CNewsButton&) = delete;

    void SetState(uint32_t state);
    uint32_t GetState() const { return m_State; }
    void SetHasNews(bool hasNews);
    bool HasNews() const { return m_HasNews; }

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    void SetAlpha(uint16_t alpha);
    bool OnMouseMove(const mv::core::CPoint& point);
    bool OnMouseDown(const mv::core::CPoint& point);
    // The states in which the pointer is over the button.
    bool IsHovered() const { return m_State == StateHovered || m_State == StateNewsHovered; }

    uint32_t GetSaveSize() const { return kSaveSize; }
    void Save(qe::CStateBuffer& buffer) const;
    bool Load(qe::CStateReader& reader);

private:
    mv::core::CRect m_Area;
    uint32_t m_State = 0;
    std::unique_ptr<mv::misc::anim::CClip> m_StateClip;
    std::unique_ptr<mv::misc::anim::CClip> m_BackClip;
    bool m_HasNews = false;
    int32_t m_NewMessageTime = -1;
};

} // namespace game
