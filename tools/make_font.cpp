// Makes a bitmap font: the texture (PNG), the font property file (XML) and, when asked, its dump.
//   make_font ttf FONT.ttf PIXELS OUT.png OUT.xml [OUT.bindump] [--chars TEXT] [--padding N]
//   make_font fixed CELLWIDTH CELLHEIGHT ADVANCE OUT.png OUT.xml [OUT.bindump] [--chars TEXT] [--padding N]
// The fixed font draws every character as a filled box of the cell's size with the same advance,
// for layout tests with exact numbers. TEXT is UTF-8; the default is '!' to '~'.
#include "core/TextConversion.h"
#include "tools/lib/FontMaker.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: make_font ttf FONT.ttf PIXELS OUT.png OUT.xml [OUT.bindump] [--chars TEXT] "
                         "[--padding N]\n       make_font fixed CELLWIDTH CELLHEIGHT ADVANCE OUT.png OUT.xml "
                         "[OUT.bindump] [--chars TEXT] [--padding N]\n");
    return 2;
}

bool ReadNumber(const std::string& text, int low, int high, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high)
        return false;
    value = int(number);
    return true;
}

// Splits the options from the positional arguments.
bool ReadOptions(int argc, char** argv, std::vector<std::string>& positional, std::u16string& characters,
                 int& padding)
{
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if ((argument == "--chars" || argument == "--padding") && i + 1 >= argc)
            return false;
        if (argument == "--chars")
            characters = mv::core::Utf8ToWide(argv[++i]);
        else if (argument == "--padding")
        {
            if (!ReadNumber(argv[++i], 0, 16, padding))
                return false;
        }
        else
            positional.push_back(argument);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string mode = argv[1];
    std::vector<std::string> args;
    std::u16string characters;
    int padding = -1;
    if (!ReadOptions(argc, argv, args, characters, padding))
        return Usage();

    mvtools::FontMakerResult font;
    size_t outputs = 0;
    if (mode == "ttf" && (args.size() == 4 || args.size() == 5))
    {
        mvtools::TrueTypeFontOptions options;
        options.m_FontPath = args[0];
        options.m_Characters = characters;
        if (padding >= 0)
            options.m_Padding = padding;
        if (!ReadNumber(args[1], 4, 256, options.m_PixelSize))
            return Usage();
        if (!mvtools::RenderTrueTypeFont(options, font))
            return 1;
        outputs = 2;
    }
    else if (mode == "fixed" && (args.size() == 5 || args.size() == 6))
    {
        mvtools::FixedFontOptions options;
        options.m_Characters = characters.empty() ? mvtools::DefaultFontCharacters() : characters;
        if (padding >= 0)
            options.m_Padding = padding;
        if (!ReadNumber(args[0], 1, 256, options.m_CellWidth) ||
            !ReadNumber(args[1], 1, 256, options.m_CellHeight) ||
            !ReadNumber(args[2], 0, 255, options.m_Advance))
            return Usage();
        options.m_Space = options.m_Advance;
        if (!mvtools::MakeFixedFont(options, font))
        {
            std::fprintf(stderr, "make_font: the characters do not fit the texture\n");
            return 1;
        }
        outputs = 3;
    }
    else
        return Usage();

    const std::string dump = args.size() > outputs + 2 ? args[outputs + 2] : std::string();
    if (!mvtools::WriteFontFiles(font, args[outputs], args[outputs + 1], dump))
    {
        std::fprintf(stderr, "make_font: cannot write the font files\n");
        return 1;
    }
    return 0;
}
