#include "tests/support/GlDriverKeepAlive.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace mvtest
{

namespace
{

// Mesa's drivers: "<name>_dri.so", and the "libgallium-<version>.so" that newer releases share
// between them.
bool IsGlDriver(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    return std::strstr(name, "_dri.so") != nullptr || std::strncmp(name, "libgallium", 10) == 0;
}

int CollectGlDriver(dl_phdr_info* info, size_t, void* paths)
{
    if (info->dlpi_name != nullptr && IsGlDriver(info->dlpi_name))
        static_cast<std::vector<std::string>*>(paths)->push_back(info->dlpi_name);
    return 0;
}

std::vector<std::string> MappedGlDrivers()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(CollectGlDriver, &paths);
    return paths;
}

// Opened again (collected first: the loader's list is not changed while it is walked) and marked to
// stay; the handles are never closed.
void KeepLoadedGlDriversMapped()
{
    for (const std::string& path : MappedGlDrivers())
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

int MappedGlDriverCount()
{
    return int(MappedGlDrivers().size());
}

void CGlDriverKeepAlive::SetUp()
{
    // SDL's video is left as the cases expect to find it: started here, and stopped again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr)
    {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context != nullptr)
        {
            KeepLoadedGlDriversMapped();
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace mvtest
