#include "tests/game/DemoPictures.h"

#include "core/Settings.h"
#include "core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mvtest
{

namespace
{

std::filesystem::path SourceRoot()
{
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    return source ? source : ".";
}

} // namespace

std::string ReadSourceFile(const std::string& relativePath)
{
    std::ifstream file(SourceRoot() / relativePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

CDemoPictures::CDemoPictures()
{
    const std::filesystem::path art = SourceRoot() / "demo/art";
    for (const std::filesystem::path& folder : {art, art / "rooms"})
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".xml")
                ReadManifest(std::filesystem::relative(entry.path(), SourceRoot()).string());

    mv::core::CSettings resources;
    EXPECT_TRUE(resources.LoadXmlText(ReadSourceFile("demo/game/properties/resources.xml")));
    const mv::core::SettingsGroupPtr root = resources.GetFirstChildOrEmpty();
    for (mv::core::SettingsGroupPtr list = root->GetFirstChild(); list; list = list->GetNextSibling())
        for (mv::core::SettingsGroupPtr image = list->GetFirstChild(); image; image = image->GetNextSibling())
            if (image->GetName() == "image")
                m_Paths[image->GetAttribute("id")] = image->GetAttribute("path");
}

void CDemoPictures::ReadManifest(const std::string& file)
{
    mv::core::CSettings manifest;
    EXPECT_TRUE(manifest.LoadXmlText(ReadSourceFile(file))) << file;
    const mv::core::SettingsGroupPtr root = manifest.GetFirstChildOrEmpty();
    for (mv::core::SettingsGroupPtr picture = root->GetFirstChild(); picture; picture = picture->GetNextSibling())
    {
        std::vector<std::string>& lines = m_Lines[picture->GetAttribute("path")];
        lines.push_back(picture->GetAttribute("title"));
        for (mv::core::SettingsGroupPtr thing = picture->GetFirstChild(); thing; thing = thing->GetNextSibling())
            if (!thing->GetAttribute("label").empty())
                lines.push_back(thing->GetAttribute("label"));
    }
}

std::vector<std::string> CDemoPictures::Lines(const std::string& path) const
{
    const auto found = m_Lines.find(path);
    return found == m_Lines.end() ? std::vector<std::string>{} : found->second;
}

std::string CDemoPictures::PathOf(const std::string& imageId) const
{
    const auto found = m_Paths.find(imageId);
    return found == m_Paths.end() ? std::string() : found->second;
}

} // namespace mvtest
