/*
 * Clears the two capabilities from the effective set only and restores the saved sets on
 * destruction; the permitted set is kept, which lets the restore raise them again.
 */
#include "tests/support/NoReadOverride.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace mvtest
{

CNoReadOverride::CNoReadOverride()
{
    m_Header.version = _LINUX_CAPABILITY_VERSION_3;
    syscall(SYS_capget, &m_Header, m_Saved);
    __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
    lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
    syscall(SYS_capset, &m_Header, lowered);
}

CNoReadOverride::~CNoReadOverride()
{
    syscall(SYS_capset, &m_Header, m_Saved);
}

} // namespace mvtest
