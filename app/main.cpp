#include "core/CrashHandler.h"
#include "core/TextConversion.h"
#include "core/Version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--version") == 0)
        {
            printf("%s\n", mv::core::WideToUtf8(mv::diag::GetVersionString()).c_str());
            return 0;
        }
    }
    mv::diag::InstallCrashHandler();
    fprintf(stderr, "The game itself is not built yet; only --version is supported.\n");
    return 1;
}
