// Recording files from disk: whatever the bytes, the loader reads only inside them, refuses what
// it cannot hold, and what it accepts replays into an input router without fault.
#include "core/InputPlayer.h"
#include "core/InputRecord.h"
#include "core/TextConversion.h"
#include "core/TimeSystem.h"
#include "gui/BaseWindow.h"
#include "gui/InputRouter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

class CFuzzPlayer : public mv::core::CInputPlayer
{
};

std::string ScratchPath()
{
    return (std::filesystem::temp_directory_path() /
            ("replay_file_fuzz." + std::to_string(std::random_device()())))
        .string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<mv::core::SInputRecord> records;
    const bool decoded = mv::core::DecodeInputFile(data, size, records) == mv::core::EInputFileError::None;
    if (decoded)
    {
        // What was read writes back to a file that reads the same.
        const std::vector<uint8_t> again = mv::core::EncodeInputFile(records);
        std::vector<mv::core::SInputRecord> reread;
        if (mv::core::DecodeInputFile(again.data(), again.size(), reread) !=
                mv::core::EInputFileError::None ||
            reread != records)
            std::abort();
    }

    static const std::string path = ScratchPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    {
        CFuzzPlayer player;
        if (player.Load(mv::core::Utf8ToWide(path)) != decoded || player.GetCount() != records.size())
            std::abort();
        // A minute of root time passes between Start and Update; what fell due goes to a router
        // with no root window.
        mv::gui::CInputRouter router;
        mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
        static double now = time.GetRealTime();
        player.Start();
        now += 60000.0;
        time.UpdateAt(now);
        player.Update(router);
        if (player.GetNextIndex() > player.GetCount())
            std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
