/*
 * Runs a puzzle room for the tests. Start brings up the GL screen, loads the clips set by
 * AddClips, builds the room, runs one frame and draws, so the first press already has art to
 * hit-test. Object resolves ids in the scene "room", down one group level. The static builders
 * write the XML of images and areas. The destructor resets the shared cursor lock and the clip
 * library's data so that nothing carries into the next test.
 */
#include "tests/game/ButtonPuzzleLevel.h"

#include "anim/ClipsLoader.h"
#include "graphics/CursorManager.h"
#include "quest/GroupObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

namespace mvtest
{

CButtonPuzzleLevel::CButtonPuzzleLevel()
{
    m_Screen.AddTexture("square", 40, 40, {0xFF8080C0u});
}

CButtonPuzzleLevel::~CButtonPuzzleLevel()
{
    mv::gui::CCursorManager::Instance().SetLocked(false);
    mv::misc::anim::ClipsLoader::Instance().FreeData();
}

// Stops at the first failing step. It succeeds only if exactly one minigame is live after the
// first frame, which callers then fetch as GetLive(0).
bool CButtonPuzzleLevel::Start(const std::string& objects, const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& arguments)
{
    if (!m_Screen.Start(1366))
        return false;
    m_Screen.LoadClips(m_Clips);
    if (!m_Level.BuildPuzzleRoom(objects, name, arguments))
        return false;
    m_Level.Frame();
    Draw();
    return m_Level.Manager().GetLiveCount() == 1;
}

const std::vector<uint32_t>& CButtonPuzzleLevel::Draw()
{
    // Drawing loads the art, which the hit tests of images read.
    return m_Screen.Draw([this](mv::graphics::CRenderer& renderer) { m_Level.View().Render(renderer); });
}

void CButtonPuzzleLevel::Frames(int count, double ms)
{
    for (int i = 0; i < count; ++i)
        Frame(ms);
}

qe::CSceneObject* CButtonPuzzleLevel::Object(const char* id) const
{
    qe::CScene* scene = m_Level.Scene("room");
    if (!scene)
        return nullptr;
    const std::string path(id);
    // Only the first slash splits: "a/b/c" looks up group "a" and asks it for child "b/c". A
    // missing group, or one that is not a CGroupObject, gives null.
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        return scene->FindObject(id);
    qe::CSceneObject* group = scene->FindObject(path.substr(0, slash).c_str());
    auto* children = dynamic_cast<qe::CGroupObject*>(group);
    return children ? children->FindChild(path.substr(slash + 1).c_str()) : nullptr;
}

bool CButtonPuzzleLevel::Hidden(const char* id) const
{
    qe::CSceneObject* object = Object(id);
    // A missing object fails the current test and reads as not hidden.
    EXPECT_NE(object, nullptr) << id;
    return object && object->HasFlags(qe::kObjectHidden);
}

int CButtonPuzzleLevel::Cursor() const
{
    return mv::gui::CCursorManager::Instance().GetCursor();
}

std::string CButtonPuzzleLevel::Guid(const std::string& id)
{
    return CMinigameQuestLevel::IdLetters(id, 11);
}

std::string CButtonPuzzleLevel::Image(const std::string& id, int x, int y, int size, int flags)
{
    // The offset is the centre: Image("x", 100, 100, 40) gives offset "120 120", the point where
    // PartX(0) and kPartY press.
    return "<image id=\"" + id + "\" guid=\"" + Guid(id) + "\" image_id=\"square\" offset=\"" +
           std::to_string(x + size / 2) + " " + std::to_string(y + size / 2) + "\" size=\"" +
           std::to_string(size) + " " + std::to_string(size) + "\" object_flags=\"" + std::to_string(flags) +
           "\"/>\n";
}

std::string CButtonPuzzleLevel::Area(const std::string& id, int x, int y, int size)
{
    return CMinigameQuestLevel::SquareArea(id, Guid(id), x, y, size);
}

} // namespace mvtest
