/*
 * Runs a single minigame in a test room called "room" and drives it frame by frame. The
 * constructor registers two solid textures and unlocks the cursor. AddClip queues clip XML, which
 * Start loads after starting the screen at a width of 1366 and before building the level. Frame
 * steps the clock, then the scripts, the view and the minigame manager. The static helpers write
 * object XML whose guids come from the id. The destructor unlocks the cursor, destroys the audio
 * manager and frees the clip data, since these singletons outlive a single test.
 */
#include "tests/game/TurningPuzzleRoom.h"

#include "anim/ClipObject.h"
#include "anim/ClipsLoader.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mvtest
{

CTurningPuzzleRoom::CTurningPuzzleRoom()
{
    // "square" is the 40×40 texture used by every clip and image this room builds.
    m_Screen.AddTexture("square", 40, 40, {0xFF8080C0u});
    m_Screen.AddTexture("windows_button_minigame", 120, 40, {0xFF808080u});
    // The cursor is unlocked so the pointer tests can see the cursor change.
    mv::gui::CCursorManager::Instance().SetLocked(false);
}

CTurningPuzzleRoom::~CTurningPuzzleRoom()
{
    mv::gui::CCursorManager::Instance().SetLocked(false);
    mv::sound::CAudioManager::DestroyInstance();
    mv::misc::anim::ClipsLoader::Instance().FreeData();
}

void CTurningPuzzleRoom::AddClip(const std::string& id, int ms)
{
    const std::string end = std::to_string(ms);
    // The square's x goes from 0 at t=0 to ms at t=ms, so its x equals the clip's time. With
    // ms=900, a clip at 300 ms puts the square at x=300.
    m_Clips.push_back("<Clip id=\"" + id +
                      "\" x=\"0\" y=\"0\" w=\"40\" h=\"40\"><image id=\"part\" i_id=\"square\" vis=\"true\" "
                      "p=\"0 0\"><kp t=\"0\" itpl=\"true\" p=\"0 0\"/><kp t=\"" +
                      end + "\" p=\"" + end + " 0\"/></image></Clip>");
}

bool CTurningPuzzleRoom::Start(const std::string& objects, const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& arguments)
{
    if (!m_Screen.Start(1366))
        return false;
    // Clips are loaded before the level is built, because objects name them by clip id. A clip
    // added after Start is never loaded.
    m_Screen.LoadClips(m_Clips);
    if (!m_Level.BuildPuzzleRoom(objects, name, arguments))
        return false;
    Frame();
    // Start succeeds only if exactly one minigame is live after the first frame.
    return m_Level.Manager().GetLiveCount() == 1;
}

void CTurningPuzzleRoom::Frame(double ms)
{
    // The clock steps first, so the scripts, the view and the manager all see the new time in this
    // frame.
    m_Level.Clock().Step(ms);
    m_Level.Level().UpdateScripts();
    m_Level.View().Update();
    m_Level.Manager().Update();
}

void CTurningPuzzleRoom::Frames(int count, double ms)
{
    for (int i = 0; i < count; ++i)
        Frame(ms);
}

qe::CSceneObject* CTurningPuzzleRoom::Object(const char* id) const
{
    qe::CScene* scene = m_Level.Scene("room");
    return scene ? scene->FindObject(id) : nullptr;
}

int CTurningPuzzleRoom::ClipTime(const char* id) const
{
    auto* clip = dynamic_cast<qe::CClipObject*>(Object(id));
    EXPECT_NE(clip, nullptr) << id;
    // It returns -1 for an object that is not a clip object or has nothing in its clip.
    if (!clip || clip->GetClip().GetObjects().empty())
        return -1;
    // The first clip object's x, rounded to the nearest integer, is the time the clip shows.
    return int(std::lround(clip->GetClip().GetObjects().front()->GetPosition().x));
}

float CTurningPuzzleRoom::Angle(const char* id) const
{
    qe::CSceneObject* object = Object(id);
    EXPECT_NE(object, nullptr) << id;
    return object ? object->GetAngle() : -1.0f;
}

int CTurningPuzzleRoom::Cursor() const
{
    return mv::gui::CCursorManager::Instance().GetCursor();
}

// The kind's letter and the id's last ten letters or digits.
std::string CTurningPuzzleRoom::Guid(char kind, const std::string& id)
{
    // The leading kind letter keeps the guids of a clip, an image and an area apart when they
    // share an id.
    return kind + CMinigameQuestLevel::IdLetters(id, 10);
}

std::string CTurningPuzzleRoom::ClipObject(const std::string& id, const std::string& clip, int x, int y)
{
    // Every clip object is 40×40 and plays with animation flags of 0.
    return "<clip id=\"" + id + "\" guid=\"" + Guid('c', id) + "\" clip_id=\"" + clip + "\" offset=\"" +
           std::to_string(x) + " " + std::to_string(y) + "\" size=\"40 40\" animation_flags=\"0\"/>\n";
}

std::string CTurningPuzzleRoom::Image(const std::string& id, int x, int y, int size)
{
    return "<image id=\"" + id + "\" guid=\"" + Guid('i', id) + "\" image_id=\"square\" offset=\"" +
           std::to_string(x) + " " + std::to_string(y) + "\" size=\"" + std::to_string(size) + " " +
           std::to_string(size) + "\"/>\n";
}

std::string CTurningPuzzleRoom::Area(const std::string& id, int x, int y, int size)
{
    return CMinigameQuestLevel::SquareArea(id, Guid('a', id), x, y, size);
}

} // namespace mvtest
