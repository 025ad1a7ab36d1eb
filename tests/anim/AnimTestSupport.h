#pragma once

#include "tests/support/AppFolder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace animtest
{

// Moves game time on by `ms` and runs one update of the time system. Readings only grow, so the
// steps of one process add up.
void StepTime(uint32_t ms);

// A working folder of its own whose clip and particle files the libraries load.
class CAnimFolder
{
public:
    CAnimFolder();
    ~CAnimFolder();
    CAnimFolder(const CAnimFolder&) = delete;
    CAnimFolder& operator=(const CAnimFolder&) = delete;

    const mvtest::CTempDir& Dir() const { return m_Folder.Dir(); }
    void Write(const std::string& name, const std::string& text) const { m_Folder.Dir().Write(name, text); }
    // One file "clips/clipN.xml" per clip (each clip is its file's root element), and the clip
    // library loaded from them.
    void LoadClips(const std::vector<std::string>& clips) const;
    // "properties/particle.xml" holding the effects, and the particle library loaded from it.
    void LoadParticles(const std::string& particles) const;

private:
    mvtest::CAppFolder m_Folder;
};

// A document: the XML declaration before the text.
std::string XmlFile(const std::string& text);

} // namespace animtest
