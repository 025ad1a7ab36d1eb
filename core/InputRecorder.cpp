/*
 * Collects input events into a vector of SInputRecord while recording and writes them out as one
 * recording file. The public Record methods fill the fields of their kind through RecordMouse or
 * RecordKey, and every one of them ends in Append, which alone checks the recording flag and
 * stamps time and modifiers. Start sets the time origin and must come before anything is kept;
 * Stop only clears the flag, so the records stay for Save and GetRecords. Save encodes the whole
 * vector with EncodeInputFile and puts it in place by renaming a temporary file.
 */
#include "core/InputRecorder.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/Point.h"
#include "core/Quad.h"
#include "core/TextConversion.h"
#include "core/TimeSystem.h"
#include "graphics/Renderer.h"
#include "platform/FileOps.h"

#include <loki/Singleton.h>

#include <cstdio>

namespace mv::core
{

namespace
{

using RecorderHolder =
    Loki::SingletonHolder<CInputRecorder, Loki::CreateUsingNew, Loki::DefaultLifetime, Loki::SingleThreaded>;

constexpr uint32_t kMarkerColor = 0xFFFF0000;
constexpr float kMarkerSize = 50.0f;

void LogSaveError(const char* what, const std::string& path)
{
    CLog::Instance().Write("core", 3, "input recording: %s \"%s\"", what, path.c_str());
}

// The flush, the disk flush and the close each run even after an earlier step failed, because each
// call is the left operand of its &&; the file is thus always closed, and the result is true only
// when all four steps succeeded.
bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = plat::FlushToDisk(file) && written;
    return std::fclose(file) == 0 && written;
}

} // namespace

CInputRecorder& CInputRecorder::Instance()
{
    return RecorderHolder::Instance();
}

void CInputRecorder::Start()
{
    m_Recording = true;
    m_StartTime = CTimeSystem::Instance().GetRootElapsed();
}

void CInputRecorder::Stop()
{
    m_Recording = false;
}

void CInputRecorder::RecordMouseDown(const CPoint& point, uint32_t button, uint32_t modifiers)
{
    // The button is narrowed to the 16-bit value field; mouse moves and double clicks store 0
    // there.
    RecordMouse(INPUT_MOUSE_DOWN, point, static_cast<uint16_t>(button), modifiers);
}

void CInputRecorder::RecordMouseUp(const CPoint& point, uint32_t button, uint32_t modifiers)
{
    RecordMouse(INPUT_MOUSE_UP, point, static_cast<uint16_t>(button), modifiers);
}

void CInputRecorder::RecordMouseMove(const CPoint& point, uint32_t modifiers)
{
    RecordMouse(INPUT_MOUSE_MOVE, point, 0, modifiers);
}

void CInputRecorder::RecordDoubleClick(const CPoint& point, uint32_t modifiers)
{
    RecordMouse(INPUT_DOUBLE_CLICK, point, 0, modifiers);
}

void CInputRecorder::RecordMouseWheel(const CPoint& point, int32_t wheel, uint32_t modifiers)
{
    // Kept as 16-bit two's complement, so a wheel turned back replays negative.
    RecordMouse(INPUT_MOUSE_WHEEL, point, static_cast<uint16_t>(wheel), modifiers);
}

void CInputRecorder::RecordKeyDown(uint32_t key, uint32_t modifiers, uint32_t parameter)
{
    RecordKey(INPUT_KEY_DOWN, key, modifiers, parameter);
}

void CInputRecorder::RecordKeyUp(uint32_t key, uint32_t modifiers, uint32_t parameter)
{
    RecordKey(INPUT_KEY_UP, key, modifiers, parameter);
}

void CInputRecorder::RecordChar(uint32_t character, uint32_t modifiers, uint32_t parameter)
{
    RecordKey(INPUT_CHAR, character, modifiers, parameter);
}

void CInputRecorder::RecordMouse(uint8_t type, const CPoint& point, uint16_t value, uint32_t modifiers)
{
    SInputRecord record;
    record.type = type;
    record.value = value;
    record.x = static_cast<int16_t>(point.x);
    record.y = static_cast<int16_t>(point.y);
    Append(record, modifiers);
}

void CInputRecorder::RecordKey(uint8_t type, uint32_t key, uint32_t modifiers, uint32_t parameter)
{
    SInputRecord record;
    record.type = type;
    // Key codes and characters are narrowed to 16 bits; the full message parameter goes into its
    // own 32-bit field.
    record.value = static_cast<uint16_t>(key);
    record.parameter = parameter;
    Append(record, modifiers);
}

void CInputRecorder::Append(SInputRecord record, uint32_t modifiers)
{
    // The only recording check, so every Record method is a no-op while stopped.
    if (!m_Recording)
        return;
    // Unsigned difference from the time taken at Start: started at 1000 ms and called at 1250 ms,
    // the record's time is 250.
    record.time = CTimeSystem::Instance().GetRootElapsed() - m_StartTime;
    // Only the low 4 bits fit beside the type in the file's shared byte; modifiers 0x13 are kept
    // as 0x3.
    record.modifiers = static_cast<uint8_t>(modifiers & 0x0F);
    m_Records.push_back(record);
}

bool CInputRecorder::Save(const std::u16string& path) const
{
    const std::string target = WideToUtf8(path);
    // The temporary lies beside the target, named as the target plus ".tmp".
    const std::string temporary = target + ".tmp";
    if (!WriteAll(temporary, EncodeInputFile(m_Records)))
    {
        LogSaveError("cannot write", temporary);
        // Removed so that no partly written temporary stays behind; the target is untouched on
        // this path.
        plat::RemoveFile(temporary);
        return false;
    }
    if (!plat::RenameFile(temporary, target))
    {
        LogSaveError("cannot replace", target);
        plat::RemoveFile(temporary);
        return false;
    }
    return true;
}

void CInputRecorder::Render(mv::graphics::CRenderer& renderer) const
{
    // A kMarkerSize square at the renderer's origin, drawn only while recording.
    if (m_Recording)
        renderer.FillQuad(CQuad(0.0f, 0.0f, kMarkerSize, kMarkerSize), CColor(kMarkerColor));
}

} // namespace mv::core
