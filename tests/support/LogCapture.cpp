#include "tests/support/LogCapture.h"

#include "core/Log.h"

namespace mvtest
{

CLogCapture::CLogCapture()
{
    // An application an earlier case made without opening its log may still hold its first lines for
    // the next log opened: they are not this capture's.
    mv::core::CLog::Instance().Close();
    mv::core::CLog::Instance().Open(m_Dir.File("log.mvlog"));
}

CLogCapture::~CLogCapture()
{
    mv::core::CLog::Instance().Close();
}

std::string CLogCapture::Text() const
{
    mv::core::CLog::Instance().Flush();
    return ReadFileBytes(m_Dir.File("log.mvlog"));
}

} // namespace mvtest
