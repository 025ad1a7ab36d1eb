/*
 * Loads a recording file into records and replays them through the input router against the root
 * clock: Start stamps the start time, each Update hands over every record whose offset has passed,
 * and Replay maps each record type to one router call. A refused file is logged and shown to the
 * user in a message box; Render draws a marker while playing.
 */
#include "core/InputPlayer.h"

#include "core/Color.h"
#include "core/Files.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Point.h"
#include "core/Quad.h"
#include "core/TextConversion.h"
#include "core/TimeSystem.h"
#include "graphics/Renderer.h"
#include "gui/InputRouter.h"

#include <loki/Singleton.h>

#include <cstdio>

namespace mv::core
{

namespace
{

using PlayerHolder =
    Loki::SingletonHolder<CInputPlayer, Loki::CreateUsingNew, Loki::DefaultLifetime, Loki::SingleThreaded>;

constexpr uint32_t kMarkerColor = 0xFF00FF00;
constexpr const char* kCorruptCaption = "Ошибка";
constexpr const char* kCorruptText =
    "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка";

// Text for the log line of a refused file; None has none.
const char* DescribeError(EInputFileError error)
{
    switch (error)
    {
    case EInputFileError::TooShort:
        return "shorter than its header";
    case EInputFileError::WrongRecordSize:
        return "wrong record size";
    case EInputFileError::CountBeyondFile:
        return "more records counted than the file holds";
    case EInputFileError::None:
        break;
    }
    return "";
}

// The whole stream; false when a read fails.
bool ReadAll(FILE* file, std::vector<uint8_t>& bytes)
{
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // The loop ends on end of file and on error alike; ferror tells them apart.
    return std::ferror(file) == 0;
}

} // namespace

CInputPlayer& CInputPlayer::Instance()
{
    return PlayerHolder::Instance();
}

bool CInputPlayer::Load(const std::u16string& path)
{
    FILE* file = OpenFileW(path.c_str(), u"rb");
    if (file == nullptr)
        return false;
    // Cleared only once the file opened, so a read or decode failure also leaves no records.
    Clear();
    std::vector<uint8_t> bytes;
    const bool read = ReadAll(file, bytes);
    std::fclose(file);
    const std::string name = WideToUtf8(path);
    if (!read)
    {
        CLog::Instance().Write("core", 3, "input recording \"%s\": read error", name.c_str());
        return false;
    }
    // On failure the decoder has already emptied m_Records.
    const EInputFileError error = DecodeInputFile(bytes.data(), bytes.size(), m_Records);
    if (error != EInputFileError::None)
    {
        CLog::Instance().Write("core", 3, "input recording \"%s\" refused: %s (%zu bytes)", name.c_str(),
                               DescribeError(error), bytes.size());
        // Shows the fixed caption and text above; a read error gets only the log line, no box.
        mv::diag::ShowMessageBox(kCorruptCaption, kCorruptText);
        return false;
    }
    return true;
}

void CInputPlayer::Start()
{
    m_Playing = true;
    m_StartTime = CTimeSystem::Instance().GetRootElapsed();
    m_NextIndex = 0;
}

void CInputPlayer::Stop()
{
    m_Playing = false;
}

void CInputPlayer::Clear()
{
    m_Records.clear();
    m_Records.shrink_to_fit();
    m_NextIndex = 0;
}

void CInputPlayer::Update(mv::gui::CInputRouter& router)
{
    if (!m_Playing)
        return;
    // Unsigned offset since Start; a record is due only once the offset exceeds its time strictly,
    // so one at time 0 waits for a tick with some elapsed time.
    const uint32_t now = CTimeSystem::Instance().GetRootElapsed() - m_StartTime;
    // A handed-over event may stop or reload the player; the index is checked again each time.
    while (m_Playing && m_NextIndex < m_Records.size() && m_Records[m_NextIndex].time < now)
    {
        // A copy taken before Replay, since a handed-over event may reload m_Records and leave a
        // reference dangling.
        const SInputRecord record = m_Records[m_NextIndex];
        ++m_NextIndex;
        Replay(record, router);
    }
    // Also stops at once when nothing is loaded.
    if (m_NextIndex >= m_Records.size())
        Stop();
}

void CInputPlayer::Replay(const SInputRecord& record, mv::gui::CInputRouter& router)
{
    const CPoint point(record.x, record.y);
    const uint32_t modifiers = record.modifiers;
    switch (record.type)
    {
    case INPUT_MOUSE_DOWN:
        router.OnMouseDown(point, record.value, modifiers, 0);
        break;
    case INPUT_MOUSE_UP:
        router.OnMouseUp(point, record.value, modifiers, 0);
        break;
    case INPUT_MOUSE_MOVE:
        router.OnMouseMove(point, modifiers, 0);
        // Only moves drive the real cursor, and only when a mover is installed.
        if (m_CursorMover)
            m_CursorMover(point);
        break;
    case INPUT_DOUBLE_CLICK:
        router.OnDoubleClick(point, modifiers);
        break;
    case INPUT_MOUSE_WHEEL:
        // The cast gives wheel values above 32767 back their negative sign.
        router.OnMouseWheel(point, static_cast<int16_t>(record.value), modifiers);
        break;
    case INPUT_KEY_DOWN:
        router.OnKeyDown(record.value, modifiers, record.parameter);
        break;
    case INPUT_KEY_UP:
        router.OnKeyUp(record.value, modifiers, record.parameter);
        break;
    case INPUT_CHAR:
        router.OnChar(record.value, modifiers, record.parameter);
        break;
    default:
        // An unknown type is logged and skipped; the rest of the recording still plays.
        CLog::Instance().Write("core", 2, "input recording: record of unknown type %u skipped",
                               static_cast<unsigned>(record.type));
        break;
    }
}

void CInputPlayer::Render(mv::graphics::CRenderer& renderer) const
{
    if (!m_Playing)
        return;
    CQuad arrow;
    arrow.corners[0] = CPointF(0.0f, 0.0f);
    arrow.corners[1] = CPointF(40.0f, 25.0f);
    // Two equal corners make the quad a triangle (0,0), (40,25), (0,50): 40 wide, 50 tall, tip to
    // the right.
    arrow.corners[2] = CPointF(40.0f, 25.0f);
    arrow.corners[3] = CPointF(0.0f, 50.0f);
    renderer.FillQuad(arrow, CColor(kMarkerColor));
}

} // namespace mv::core
