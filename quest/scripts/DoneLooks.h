#pragma once

#include <vector>

namespace qe
{
class CScene;
class CSceneObject;
struct SCommandNode;
} // namespace qe

namespace qe::scripts
{

class CBlockBase;
class CLevelScripts;

// The look of objects that a loaded save holds no record of (objects the quest gained after the save
// was written): what the level's done blocks showed or hid of them, applied at once, block by block
// in the scripts' order, as if they had been there when the blocks ran. Objects the save holds keep
// the flags it holds.
class CDoneLooks
{
public:
    static void Apply(const CLevelScripts& scripts, const std::vector<CSceneObject*>& notInSave);

private:
    // An action, automatic action or minigame block whose commands have run to their end.
    static bool HasRun(const CBlockBase& block);
    static void ApplyTree(const SCommandNode& node, const CScene* scene,
                          const std::vector<CSceneObject*>& notInSave);
};

} // namespace qe::scripts
