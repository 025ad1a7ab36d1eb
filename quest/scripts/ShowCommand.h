#pragma once

#include "quest/scripts/CommandBase.h"

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// "show" (object path[, fade ms]): clears the hidden flag and fades the object in.
class CShowCommand : public CCommandBase
{
public:
    CShowCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;
    void Skip() override
    {
        if (!IsFinished())
            End();
    }

private:
    void End();

    uint32_t m_Left = 0;
    uint32_t m_Length = 0;
    CSceneObject* m_Object = nullptr;
};

} // namespace qe::scripts
