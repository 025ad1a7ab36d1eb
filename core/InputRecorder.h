#pragma once

#include "core/InputRecord.h"

#include <cstdint>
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

namespace mv::core
{

class CPoint;

// Keeps the mouse and keyboard events handed to it while recording, stamped with the root clock
// group's time since Start, and writes them as a recording file that the input player replays.
// Created on first use and destroyed at process exit; a use after that stops the program with
// "Dead Reference Detected". Main thread only.
class CInputRecorder
{
public:
    static CInputRecorder& Instance();

    // Records kept from an earlier recording stay; new ones are added after them.
    void Start();
    void Stop();
    bool IsActive() const { return m_Recording; }

    // Each adds one record while recording and does nothing otherwise. Points are in design units
    // and kept in 16 bits per coordinate.
    void RecordMouseDown(const CPoint& point, uint32_t button, uint32_t modifiers);
    void RecordMouseUp(const CPoint& point, uint32_t button, uint32_t modifiers);
    void RecordMouseMove(const CPoint& point, uint32_t modifiers);
    void RecordDoubleClick(const CPoint& point, uint32_t modifiers);
    void RecordMouseWheel(const CPoint& point, int32_t wheel, uint32_t modifiers);
    void RecordKeyDown(uint32_t key, uint32_t modifiers, uint32_t parameter);
    void RecordKeyUp(uint32_t key, uint32_t modifiers, uint32_t parameter);
    void RecordChar(uint32_t character, uint32_t modifiers, uint32_t parameter);

    // Writes every record to a temporary file beside `path` and renames it over `path`, so a failed
    // write never leaves a half-written recording. False (logged) when any step fails.
    bool Save(const std::u16string& path) const;

    // While recording, a red square in the top-left corner.
    void Render(mv::graphics::CRenderer& renderer) const;

    const std::vector<SInputRecord>& GetRecords() const { return m_Records; }

protected:
    // Protected so that tests can make recorders of their own.
    CInputRecorder() = default;
    ~CInputRecorder() = default;

private:
    friend struct Loki::CreateUsingNew<CInputRecorder>;
    CInputRecorder(const CInputRecorder&) = delete;
    CInputRecorder& operator=(const CInputRecorder&) = delete;

    void RecordMouse(uint8_t type, const CPoint& point, uint16_t value, uint32_t modifiers);
    void RecordKey(uint8_t type, uint32_t key, uint32_t modifiers, uint32_t parameter);
    void Append(SInputRecord record, uint32_t modifiers);

    bool m_Recording = false;
    uint32_t m_StartTime = 0;
    std::vector<SInputRecord> m_Records;
};

} // namespace mv::core
