#include "tests/support/LogCapture.h"

#include "core/Log.h"

namespace mvtest
{

CLogCapture::CLogCapture()
{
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
