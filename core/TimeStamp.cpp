#include "core/TimeStamp.h"

#include <chrono>

namespace mv::core
{

uint32_t GetTickCountMs()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}

} // namespace mv::core
