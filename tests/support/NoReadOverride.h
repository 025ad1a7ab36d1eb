#pragma once

#include <linux/capability.h>

namespace mvtest
{

// Takes from this thread, while it lives, the capabilities by which root reads any file: a file
// without read rights is then refused to the test as it is to a player.
class CNoReadOverride
{
public:
    CNoReadOverride();
    ~CNoReadOverride();
    CNoReadOverride(const CNoReadOverride&) = delete;
    CNoReadOverride& operator=(const CNoReadOverride&) = delete;

private:
    __user_cap_header_struct m_Header{};
    __user_cap_data_struct m_Saved[2]{};
};

} // namespace mvtest
