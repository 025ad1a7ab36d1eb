/*
 * Tests the listener collection that fans mouse events and updates out to registered listeners. A
 * logging listener records its id, the event and the coordinates, so each test can compare the
 * whole call sequence, including which listener kinds are skipped.
 */
#include "core/InputListeners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CInputListener;
using mv::core::CInputListeners;
using mv::core::CPoint;

// Logs every callback it receives into a shared vector, prefixed by the id given as the second
// constructor argument.
class CListener : public CInputListener
{
public:
    CListener(uint32_t kind, uint32_t id, std::vector<std::string>* log)
        : CInputListener(kind, id), m_Log(log)
    {
    }
    void OnMouseDown(int x, int y) override { Note("down", x, y); }
    void OnMouseMove(int x, int y) override { Note("move", x, y); }
    void OnMouseUp(int x, int y) override { Note("up", x, y); }
    void Update() override { Note("update", 0, 0); }
    void OnPress() override { Note("press", 0, 0); }

private:
    void Note(const char* what, int x, int y)
    {
        m_Log->push_back(std::to_string(GetHostNotificationId()) + " " + what + " " + std::to_string(x) +
                         "," + std::to_string(y));
    }
    std::vector<std::string>* m_Log;
};

TEST(InputListeners, AddsOnceAndNotifiesTheHostOnce)
{
    std::vector<std::string> log;
    std::vector<uint32_t> notified;
    CInputListeners listeners;
    // The notifier fires once for each listener actually added, passing its id and a false flag.
    listeners.SetHostNotifier(
        [&](uint32_t id, bool flag)
        {
            EXPECT_FALSE(flag);
            notified.push_back(id);
        });
    auto listener = std::make_shared<CListener>(0, 7, &log);
    listeners.Add(listener);
    // Adding the same pointer a second time changes neither the count nor the notifications.
    listeners.Add(listener);
    EXPECT_EQ(listeners.GetCount(), 1u);
    EXPECT_EQ(notified, (std::vector<uint32_t>{7}));
    EXPECT_TRUE(listeners.Contains(listener));
    listeners.Remove(listener);
    EXPECT_FALSE(listeners.Contains(listener));
}

TEST(InputListeners, PressListenersHearOnlyPresses)
{
    std::vector<std::string> log;
    CInputListeners listeners;
    listeners.Add(std::make_shared<CListener>(4, 1, &log));
    listeners.Add(std::make_shared<CListener>(0, 2, &log));
    listeners.OnMouseDown({CPoint(3, 4)}, 10);
    listeners.OnMouseMove({CPoint(5, 6)}, 11);
    listeners.OnMouseUp({CPoint(7, 8)}, 12);
    listeners.Update();
    // Listener 1, of kind 4, gets only OnPress, and it gets it during the mouse-down pass, ahead
    // of listener 2's own down. It hears no move, up or update.
    EXPECT_EQ(log, (std::vector<std::string>{"1 press 0,0", "2 down 3,4", "2 move 5,6", "2 up 7,8",
                                             "2 update 0,0"}));
}

TEST(InputListeners, RemoveIfKeepsTheOthersInOrder)
{
    std::vector<std::string> log;
    CInputListeners listeners;
    for (uint32_t id = 0; id < 6; ++id)
        listeners.Add(std::make_shared<CListener>(0, id, &log));
    listeners.RemoveIf([](const CInputListeners::ListenerPtr& l)
                       { return l->GetHostNotificationId() % 2 == 1; });
    EXPECT_EQ(listeners.GetCount(), 3u);
    listeners.Update();
    // The survivors keep their insertion order, as the update log shows.
    EXPECT_EQ(log, (std::vector<std::string>{"0 update 0,0", "2 update 0,0", "4 update 0,0"}));
}

} // namespace
