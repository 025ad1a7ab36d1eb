#pragma once

#include "quest/scripts/CommandBase.h"

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// "hide" (object path[, fade ms]): fades the object out, then sets its hidden flag.
class CHideCommand : public CCommandBase
{
public:
    CHideCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;
    void Skip() override
    {
        if (!IsFinished())
            End();
    }

private:
    void End();

    uint32_t m_Length = 0;
    uint32_t m_Left = 0;
    CSceneObject* m_Object = nullptr;
};

// The fade length of an optional second argument: the text read as a float, truncated; 0 when
// absent, negative or not a number.
uint32_t ReadFadeLength(const SCommandNode& node);

} // namespace qe::scripts
