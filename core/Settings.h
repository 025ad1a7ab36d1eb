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
};

} // namespace mv::core
