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
// was written, a group's new children and the objects of a scene the save lacks among them): what
// the level's done blocks did to their flags, applied at once, block after block in the order they
// ran (a block before the blocks its end leads to) and each block's commands first to last, as if
// the objects had been there when the blocks ran. Objects the save holds keep the flags it holds.
class CDoneLooks
{
public:
    static void Apply(const CLevelScripts& scripts, const std::vector<CSceneObject*>& notInSave);

private:
    // An action, automatic action or minigame block whose commands have run to their end.
    static bool HasRun(const CBlockBase& block);
    // The done blocks in the order they ran: each after every done block whose end leads to it
    // through the links; blocks the links do not order keep the scripts' order.
    static std::vector<const CBlockBase*> InRunOrder(std::vector<const CBlockBase*> done);
    // Whether `later`'s inputs lead back to `earlier`.
    static bool LeadsTo(const CBlockBase& earlier, const CBlockBase& later);
    static void ApplyTree(const SCommandNode& node, const CScene* scene,
                          const std::vector<CSceneObject*>& notInSave);
};

} // namespace qe::scripts
