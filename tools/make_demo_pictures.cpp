// Paints the demo game's pictures (scenes, items, interface) from their manifest.
//   make_demo_pictures MANIFEST.xml OUT_FOLDER [CAPTION_FONT.ttf]
#include "tools/lib/PictureBook.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: make_demo_pictures MANIFEST.xml OUT_FOLDER [CAPTION_FONT.ttf]\n");
        return 2;
    }
    const char* font = argc == 4 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    mvtools::CPictureBook book(font);
    return book.MakeAll(argv[1], argv[2]) ? 0 : 1;
}
