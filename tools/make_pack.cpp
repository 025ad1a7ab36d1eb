// make_pack <folder> <out.pack>: packs every file below a folder into a resource pack, each named
// by its path relative to the folder.
#include "tools/lib/PackBuilder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_pack <folder> <out.pack>\n");
        return 2;
    }
    mvtools::CPackBuilder builder;
    if (!builder.AddFolder(argv[1]) || !builder.Write(argv[2]))
    {
        std::fprintf(stderr, "make_pack: %s\n", builder.GetError().c_str());
        return 1;
    }
    std::printf("%s: %zu files\n", argv[2], builder.GetFileCount());
    return 0;
}
