#pragma once

#include "game/minigames/Minigame.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <string>

namespace mvtest
{

// A minigame of the tests' own that writes down what the manager does to it and keeps a record
// of a chosen size in the save game.
class CMinigameProbe : public game::CMinigame
{
public:
    void Init() override { m_Calls += "init "; }
    void Activate(qe::CSceneView* view) override
    {
        CMinigame::Activate(view);
        m_Calls += "activate ";
    }
    void Deactivate() override
    {
        m_Active = false;
        m_Calls += "deactivate ";
    }
    void Update() override { ++m_Updates; }
    bool OnMouseDown(const mv::core::CPoint&) override
    {
        ++m_Presses;
        if (m_CompleteOnPress)
            Complete();
        return m_Handles;
    }
    void Save(qe::CStateBuffer& buffer) override
    {
        buffer.WriteU32(m_Value);
        for (uint32_t i = 4; i < m_RecordSize; ++i)
            buffer.WriteU8(uint8_t(i));
    }
    bool Load(qe::CStateReader& reader) override
    {
        m_Value = reader.ReadU32();
        for (uint32_t i = 4; i < m_RecordSize; ++i)
            reader.ReadU8();
        return m_Accepts;
    }

    static qe::CMinigameBase* Create(const char*) { return new CMinigameProbe(); }

    std::string m_Calls;
    int m_Updates = 0;
    int m_Presses = 0;
    bool m_Handles = true;
    bool m_CompleteOnPress = false;
    bool m_Accepts = true;
    uint32_t m_Value = 0;
    uint32_t m_RecordSize = 4;
};

} // namespace mvtest
