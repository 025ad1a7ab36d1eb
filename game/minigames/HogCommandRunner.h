#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

struct CHogPopupEntry;

// Runs the commands of a popup entry of a hidden-object scene, one frame at a time: non-blocking
// commands run together, blocking ones ("sleep", "show"/"hide" with "true", "play_anim" unless
// "false") hold the sequence until their time has run.
class CHogCommandRunner
{
public:
    // Replaces any sequence still running; false when no command could be built.
    bool Start(const CHogPopupEntry& entry, qe::CScene* popupScene);
    // One frame of `frameDelta` ms (at most 100 count).
    void Update(uint32_t frameDelta);
    bool IsRunning() const { return m_Running; }
    void Stop() { m_Running = false; }

    // The object of that id in the popup scene; else the id after the first "/" in the scene on top.
    qe::CSceneObject* FindCommandObject(const std::string& name) const;
    // The object's opacity override (-1 removes it), and that of a group's direct children.
    static void SetObjectOpacity(qe::CSceneObject* object, float opacity);

private:
    enum EKind
    {
        kSleep,
        kShow,
        kHide,
        kEnable,
        kDisable,
        kRemove,
        kPlaySound,
        kPlayAnim,
    };
    struct SStep
    {
        EKind m_Kind = kSleep;
        std::string m_Name;
        int m_Duration = -1;
        int m_Elapsed = 0;
        bool m_Started = false;
        bool m_Finished = false;
        bool m_Blocking = false;
    };

    bool BuildStep(const std::string& id, const std::string& arg1, const std::string& arg2,
                   const std::string& arg3, SStep& step) const;
    void StartAction(const SStep& step) const;
    void ProgressAction(const SStep& step) const;
    void EndAction(const SStep& step) const;
    // Runs step `i` for this frame; true when it moved the sequence on.
    bool RunStep(size_t i, uint32_t delta, bool& progressed);

    bool m_Running = false;
    std::vector<SStep> m_Steps;
    qe::CScene* m_Scene = nullptr;
    size_t m_Current = 0;
};

} // namespace game
