#pragma once

#include "core/SettingsGroup.h"

#include <cstddef>
#include <string>

namespace mv::core
{

// The root of a settings tree, into which XML documents are loaded: each document element becomes
// a further unnamed child of the root, in load order.
class CSettings : public CSettingsGroup
{
public:
    CSettings();
    ~CSettings() override;

    // Parses a document in memory; true when it was read. `sourceFile` names it in warnings about
    // its values (may be null).
    bool ParseXml(const void* data, size_t size, const char* sourceFile = nullptr);
    bool LoadXmlText(const std::string& xml);

    // A data file read through the file system (packs, language folder, disk); true when it was
    // found and parsed.
    bool LoadXml(const char* fileName);
    // A file of the player's on disk (packs are not consulted); a relative name is taken from the
    // working directory.
    bool LoadXml(const std::u16string& fileName);
    // Loads every file of `mask`, or of `fallbackMask` when `mask` finds none; the number of files
    // listed.
    int LoadFiles(const std::u16string& mask, const std::u16string& fallbackMask);
    // Loads the files of the two masks (in this order when `firstMaskFirst`, else swapped) into a
    // root of their own, then adds to `target` a group named `groupName` holding copies of the
    // children of every top element named `elementName`.
    static void MergeFiles(CSettingsGroup& target, const std::u16string& firstMask,
                           const std::u16string& secondMask, const char* groupName, const char* elementName,
                           bool firstMaskFirst);
};

} // namespace mv::core
