#pragma once

#include <cstddef>
#include <cstdint>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

struct SHeldNode;

// A step of a script: made by the command factory from a command node, updated every frame by
// its block until it reports itself finished. Commands that do all their work when they are made
// finish in their constructor.
class CCommandBase
{
public:
    CCommandBase(CScene* scene, void* hostContext);
    virtual ~CCommandBase();
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;

    virtual void Update() = 0;
    // The command has done nothing yet but wait: a block whose command only paces so far leaves the
    // player their hands, and a snapshot then holds the block as not yet begun.
    virtual bool IsPacing() const { return false; }
    // Ends at once what only takes time (a wait, a fade, an animation's run), as a skip does; a
    // command that waits for something else (a cutscene, the player) goes on as it was.
    virtual void Skip() {}
    // Takes in, without time passing, what ended since its last frame (a film that played to its
    // end): the game is being left, and what the player saw end is not taken up again.
    virtual void CatchUp() {}
    // The game is being left: a sequence notes the step it is at, from which what only waits or
    // speaks runs again after a load unless what runs while the game is left changes the game past it.
    virtual void NoteLeave() {}
    // Where the running command stands, to take it up again there after a load (`leaving`: the game
    // is being left, see NoteLeave). A command that is no container runs again from its start.
    virtual void DescribeHeld(SHeldNode& node, bool leaving) const;

    void Finish() { m_Finished = true; }
    bool IsFinished() const { return m_Finished; }
    CScene* GetScene() const { return m_Scene; }
    void* GetHostContext() const { return m_HostContext; }

    // "object", "group.child", "scene/object" or "scene/group.child": null when the scene, the
    // group or the object is missing.
    CSceneObject* FindObject(const char* path) const { return FindObject(m_Scene, path); }
    // The same, for a path read from the commands of a block of `scene`.
    static CSceneObject* FindObject(const CScene* scene, const char* path);

protected:
    // Milliseconds of game time since the last frame.
    static uint32_t GetFrameDelta();
    // Counts `left` down by the frame delta, never below 0; true once it is 0.
    static bool CountDown(uint32_t& left);

private:
    bool m_Finished = false;
    CScene* m_Scene;
    void* m_HostContext;
};

} // namespace qe::scripts
