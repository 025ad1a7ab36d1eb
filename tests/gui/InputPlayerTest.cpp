/*
 * Tests the replay of recorded input. The records are encoded into a file in a temporary
 * directory, the player loads that file, and each player Update hands the records that are due to
 * the input router. The router delivers them to a probe that covers the root window and to a point
 * listener. The host reports the player as active, so the router ignores real messages while a
 * replay runs. Time comes only from Advance, which sets the time system's clock. Step advances it
 * and then updates the player, and a record is due once the elapsed time has passed its time.
 */
#include "core/InputPlayer.h"
#include "core/InputListeners.h"
#include "core/InputRecord.h"
#include "core/TextConversion.h"
#include "core/TimeSystem.h"
#include "gui/InputHost.h"
#include "gui/InputRouter.h"
#include "platform/Message.h"
#include "platform/WindowsMessages.h"
#include "tests/support/TempDir.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using guitest::CProbeWidget;
using guitest::CProbeWindow;
using guitest::EventLog;
using mv::core::CPoint;
using mv::core::SInputRecord;
using namespace mv::gui;

class CTestPlayer : public mv::core::CInputPlayer
{
};

// The application's answer to "is recorded input being replayed", taken from the player.
class CPlayerHost : public CInputHost
{
public:
    // Only a reference is kept. m_Player is declared before m_Host, so the player is built first.
    explicit CPlayerHost(const CTestPlayer& player) : m_Player(player) {}
    plat::CWindow* GetMainWindow() override { return nullptr; }
    uint32_t GetLastMessageTime() override { return 0; }
    bool IsFullscreen() override { return false; }
    bool IsInputPlayerActive() override { return m_Player.IsActive(); }
    void ScreenToClient(plat::SPoint&) override {}
    void ClientToScreen(plat::SPoint&) override {}

private:
    const CTestPlayer& m_Player;
};

class CPointListener : public mv::core::CInputListener
{
public:
    CPointListener() : CInputListener(0, 0) {}
    void OnMouseDown(int x, int y) override { Hear("down", x, y); }
    void OnMouseMove(int x, int y) override { Hear("move", x, y); }
    void OnMouseUp(int x, int y) override { Hear("up", x, y); }
    void Update() override {}
    void OnPress() override {}

    std::vector<std::string> m_Heard;

private:
    void Hear(const char* what, int x, int y)
    {
        // The format is, for example, "down 100,170".
        m_Heard.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// value carries the button or wheel value of a mouse record.
SInputRecord Mouse(uint32_t time, uint8_t type, int16_t x, int16_t y, uint16_t value = 0,
                   uint8_t modifiers = 0)
{
    SInputRecord record;
    record.time = time;
    record.type = type;
    record.x = x;
    record.y = y;
    record.value = value;
    record.modifiers = modifiers;
    return record;
}

// value carries the key or character, and parameter the extra key data.
SInputRecord Key(uint32_t time, uint8_t type, uint16_t key, uint32_t parameter = 0)
{
    SInputRecord record;
    record.time = time;
    record.type = type;
    record.value = key;
    record.parameter = parameter;
    return record;
}

class InputPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock starts far ahead of the real reading, and Advance(0) puts the time system
        // there before anything runs.
        m_Now = mv::core::CTimeSystem::Instance().GetRealTime() + 100000.0;
        Advance(0);
        m_Root = boost::intrusive_ptr<CProbeWindow>(new CProbeWindow("root"));
        m_Root->SetSize(1366, 768);
        m_Probe = boost::intrusive_ptr<CProbeWidget>(new CProbeWidget("probe", 0, 0, &m_Log));
        m_Probe->SetSize(1366, 768);
        m_Root->AddChild(m_Probe);
        // With focus on the probe, the key and character records reach it.
        m_Root->SetFocusedWidget(m_Probe.get());
        m_Router.SetHost(&m_Host);
        m_Router.SetRootWindow(m_Root);
        m_Router.Update();
        // Scaled 2x below a 50-pixel bar.
        m_Router.SetViewport(mv::core::CRectF(0, 50, 2732, 1536), mv::core::CPointF(2, 2));
        m_Router.GetListeners()->Add(m_Listener);
        // The cursor moves are recorded instead of moving the real cursor.
        m_Player.SetCursorMover([this](const CPoint& point) { m_CursorMoves.push_back(point); });
        m_Log.clear(); // the focus change
    }

    // Each step adds exactly `ms` to the root clock group.
    void Advance(uint32_t ms)
    {
        m_Now += ms;
        mv::core::CTimeSystem::Instance().UpdateAt(m_Now);
    }

    void Step(uint32_t ms)
    {
        Advance(ms);
        m_Player.Update(m_Router);
    }

    bool LoadFile(const std::vector<SInputRecord>& records)
    {
        const std::vector<uint8_t> bytes = mv::core::EncodeInputFile(records);
        const std::string path = m_Dir.Write("replay", std::string(bytes.begin(), bytes.end()));
        // The player loads the file through a wide path, so the UTF-8 path is converted.
        return m_Player.Load(mv::core::Utf8ToWide(path));
    }

    // The hit-tested pass only: what the widget under the point was handed.
    std::vector<std::string> Delivered() const
    {
        // Events from the router's pass-on walk and from focus changes are dropped, keeping one
        // line per hit-tested event.
        std::vector<std::string> seen;
        for (const guitest::SEvent& event : m_Log)
        {
            if (!event.pass)
                seen.push_back(event.kind + " " + std::to_string(event.point.x) + "," +
                               std::to_string(event.point.y) + " " + std::to_string(event.value));
        }
        return seen;
    }

    mvtest::CTempDir m_Dir;
    double m_Now = 0.0;
    CTestPlayer m_Player;
    CPlayerHost m_Host{m_Player};
    CInputRouter m_Router;
    EventLog m_Log;
    boost::intrusive_ptr<CProbeWindow> m_Root;
    boost::intrusive_ptr<CProbeWidget> m_Probe;
    std::shared_ptr<CPointListener> m_Listener = std::make_shared<CPointListener>();
    std::vector<CPoint> m_CursorMoves;
};

TEST_F(InputPlayerTest, RecordedEventsReachTheRouterAtTheirTimesInFileOrder)
{
    using namespace mv::core;
    ASSERT_TRUE(LoadFile({
        Mouse(0, INPUT_MOUSE_MOVE, 50, 60),
        Mouse(10, INPUT_MOUSE_DOWN, 50, 60, BUTTON_LEFT, MODIFIER_SHIFT),
        Mouse(10, INPUT_MOUSE_UP, 51, 61, BUTTON_LEFT),
        Key(20, INPUT_KEY_DOWN, 0x41, 9),
        Key(25, INPUT_CHAR, 0x0416),
        Mouse(30, INPUT_MOUSE_WHEEL, 7, 8, 0xFFFF),
        Mouse(30, INPUT_DOUBLE_CLICK, 7, 8),
        Key(31, INPUT_KEY_UP, 0x41),
    }));
    m_Player.Start();
    // With no time passed, not even the record at time 0 is due.
    m_Player.Update(m_Router); // no time has passed: even time 0 is not yet due
    EXPECT_TRUE(m_Log.empty());

    // After 1 ms, the record at 0 is due, and its move also moves the cursor.
    Step(1);
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"move 50,60 0"}));
    EXPECT_EQ(m_CursorMoves, (std::vector<CPoint>{CPoint(50, 60)}));

    Step(9); // now 10: the records at 10 are not before it
    EXPECT_EQ(Delivered().size(), 1u);

    // Real input is ignored while the recording plays.
    m_Router.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, (300 << 16) | 300);
    EXPECT_EQ(Delivered().size(), 1u);

    // Key 0x41 logs 65 and character 0x0416 logs 1046. The wheel value 0xFFFF arrives as -1 notch,
    // logged as 4294967295.
    Step(21); // now 31: everything up to 30 arrives in one update, in file order
    EXPECT_EQ(Delivered(), (std::vector<std::string>{
                               "move 50,60 0",
                               "down 50,60 " + std::to_string(BUTTON_LEFT | (MODIFIER_SHIFT << 8)),
                               "up 51,61 " + std::to_string(BUTTON_LEFT),
                               "key_down 0,0 65",
                               "char 0,0 1046",
                               "wheel 7,8 " + std::to_string(static_cast<uint32_t>(-1)),
                               "double 7,8 0",
                           }));
    // Listeners hear the pointer in window pixels.
    EXPECT_EQ(m_Listener->m_Heard, (std::vector<std::string>{"move 100,170", "down 100,170", "up 102,172"}));
    // The down and up records did not move the cursor, only the move record did.
    EXPECT_EQ(m_CursorMoves.size(), 1u);
    EXPECT_TRUE(m_Player.IsActive());

    Step(1); // the key release (the probe logs none) is the last record
    // The next index equals the count, so the player stops.
    EXPECT_EQ(m_Player.GetNextIndex(), 8u);
    EXPECT_FALSE(m_Player.IsActive());
    EXPECT_EQ(m_Player.GetCount(), 8u); // the records stay for another Start
}

TEST_F(InputPlayerTest, APausedRootClockHoldsTheReplay)
{
    ASSERT_TRUE(LoadFile({Key(0, mv::core::INPUT_KEY_DOWN, 0x41)}));
    m_Player.Start();
    // While the root clock is paused, 500 ms pass on the clock but none of it counts for the
    // player.
    mv::core::CTimeSystem::Instance().PauseAt(true, m_Now);
    Step(500);
    EXPECT_TRUE(m_Log.empty());
    mv::core::CTimeSystem::Instance().PauseAt(false, m_Now);
    Step(1);
    EXPECT_EQ(Delivered().size(), 1u);
    EXPECT_FALSE(m_Player.IsActive());
}

TEST_F(InputPlayerTest, EmptyRecordingStopsAtTheFirstUpdate)
{
    ASSERT_TRUE(LoadFile({}));
    m_Player.Start();
    // Start makes the player active even with no records.
    EXPECT_TRUE(m_Player.IsActive());
    m_Player.Update(m_Router);
    EXPECT_FALSE(m_Player.IsActive());
}

TEST_F(InputPlayerTest, StopKeepsTheRecordsAndStartPlaysThemFromTheBeginning)
{
    ASSERT_TRUE(LoadFile({Key(0, mv::core::INPUT_KEY_DOWN, 0x41), Key(5, mv::core::INPUT_CHAR, 0x42)}));
    m_Player.Start();
    Step(1);
    m_Player.Stop();
    // After the Stop, the character record at 5 is not delivered, even though its time passes.
    Step(10);
    EXPECT_EQ(Delivered().size(), 1u);
    // Start again plays from the first record, so after 10 ms the record at 0 arrives a second
    // time, followed by the one at 5.
    m_Player.Start();
    Step(10);
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"key_down 0,0 65", "key_down 0,0 65", "char 0,0 66"}));
}

TEST_F(InputPlayerTest, MarkersAreDrawnOnlyWhilePlaying)
{
    struct CQuadRenderer : guitest::CRecordingRenderer
    {
        // The quad is recorded untransformed, together with its colour, which the base renderer
        // does not keep.
        void FillQuad(const mv::core::CQuad& quad, const mv::core::CColor& color) override
        {
            quads.push_back(quad);
            colors.push_back(color);
        }
        std::vector<mv::core::CQuad> quads;
        std::vector<mv::core::CColor> colors;
    } renderer;
    m_Player.Render(renderer);
    // Before Start, the player draws nothing.
    EXPECT_TRUE(renderer.quads.empty());
    m_Player.Start();
    m_Player.Render(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].corners[1], mv::core::CPointF(40, 25));
    EXPECT_EQ(renderer.quads[0].corners[3], mv::core::CPointF(0, 50));
    EXPECT_EQ(renderer.colors[0], mv::core::CColor(0xFF00FF00u));
}

} // namespace
