#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mv::core
{
struct SXmlElement;
}

namespace mv::graphics
{

struct TextureInfo;

// Builds the texture catalogue's blob from its XML declaration: `surfaces`/`surface` elements under
// the root, nested `group` elements, `image` elements inside them with `part` children. Every fixed
// limit of the blob's records (32 frames and frame-map entries, 512 parts, name capacities, the
// 16 MiB catalogue) is kept: what would exceed it is dropped with a warning on "texman".
class CTextureCatalogBuilder
{
public:
    // The whole blob of the catalogue declared by `data`; false when there is no document.
    bool Build(const char* data, size_t size, std::vector<uint8_t>& blob);

private:
    struct SPart
    {
        int16_t m_X = 0;
        int16_t m_Y = 0;
        int16_t m_Width = 0;
        int16_t m_Height = 0;
    };

    struct SImage
    {
        std::vector<uint8_t> m_Name; // a capacity-88 fixed-string block
        uint32_t m_Type = 0;
        uint8_t m_Columns = 0;
        uint8_t m_Rows = 0;
        uint8_t m_Map[32];
        int16_t m_Delays[32];
        int m_Surface = -1;
        int m_Group = -1;
        std::string m_Path;
        std::vector<SPart> m_Parts;
    };

    struct SGroup
    {
        std::vector<uint8_t> m_Record; // the group record less its parent offset
        int m_Parent = -1;
    };

    // A finished information record whose group and surface are still indices.
    struct STexture
    {
        std::vector<uint8_t> m_Record;
        int m_Surface = -1;
        int m_Group = -1;
    };

    static void OnStartElement(void* user, core::SXmlElement* elements, int depth);
    static void OnAttribute(void* user, core::SXmlElement* elements, int depth, const char* name,
                            size_t nameLength, const char* value, size_t valueLength, bool utf8);
    static void OnEndElement(void* user, core::SXmlElement* elements, int depth);

    void StartElement(core::SXmlElement* elements, int depth);
    void EndElement(core::SXmlElement* elements, int depth);
    void SurfaceAttribute(const std::string& name, const std::string& value);
    void GroupAttribute(const std::string& name, const std::string& value);
    void ImageAttribute(const std::string& name, const std::string& value);
    void PartAttribute(const std::string& name, const std::string& value);

    void StartImage();
    void FinishImage();
    void ReadSurfaceSize(uint32_t& width, uint32_t& height);
    void MakeFrames(TextureInfo& info);
    int MakeFrameMap(uint8_t* map, int frames);
    void Collect(STexture texture);

    // False (warned once) when `bytes` more would pass the catalogue's size limit.
    bool Reserve(size_t bytes);
    void Layout(std::vector<uint8_t>& blob);

    std::vector<std::vector<uint8_t>> m_Surfaces;
    std::vector<SGroup> m_Groups;
    std::vector<int> m_GroupStack;
    std::map<std::string, STexture> m_Textures;
    SImage m_Image;
    bool m_ImageOpen = false;
    size_t m_Used = 0;
    bool m_Full = false;
};

} // namespace mv::graphics
