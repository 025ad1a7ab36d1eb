#pragma once

#include "core/InputRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Loki
{
template <class T> struct CreateUsingNew;
}

namespace mv::graphics
{
class CRenderer;
}

namespace mv::gui
{
class CInputRouter;
}

namespace mv::core
{

class CPoint;

// Replays a recording file: hands its events to the input router when their time on the root
// clock group since Start has passed, and moves the real mouse cursor along with the recorded
// moves. While it plays, the router ignores real input. Created on first use and destroyed at
// process exit; a use after that stops the program with "Dead Reference Detected". Main thread only.
class CInputPlayer
{
public:
    // Puts the real cursor on a point in design units; installed by the application.
    using CursorMover = std::function<void(const CPoint& designPoint)>;

    static CInputPlayer& Instance();

    void SetCursorMover(CursorMover mover) { m_CursorMover = std::move(mover); }

    // False, records untouched, when the file cannot be opened. A file that is short, has a wrong
    // record size or counts more records than it holds is reported with a message box and leaves
    // no records (false).
    bool Load(const std::u16string& path);
    void Start();
    // The records stay loaded.
    void Stop();
    bool IsActive() const { return m_Playing; }
    void Clear();

    // Once per tick: every record that fell due since the last call, in file order; stops after the
    // last one.
    void Update(mv::gui::CInputRouter& router);
    // While playing, a green triangle pointing right in the top-left corner.
    void Render(mv::graphics::CRenderer& renderer) const;

    size_t GetCount() const { return m_Records.size(); }
    size_t GetNextIndex() const { return m_NextIndex; }

protected:
    // Protected so that tests can make players of their own.
    CInputPlayer() = default;
    ~CInputPlayer() = default;

private:
    friend struct Loki::CreateUsingNew<CInputPlayer>;
    CInputPlayer(const CInputPlayer&) = delete;
    CInputPlayer& operator=(const CInputPlayer&) = delete;

    void Replay(const SInputRecord& record, mv::gui::CInputRouter& router);

    bool m_Playing = false;
    std::vector<SInputRecord> m_Records;
    size_t m_NextIndex = 0;
    uint32_t m_StartTime = 0;
    CursorMover m_CursorMover;
};

} // namespace mv::core
