#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace mv::misc::imagelib
{

// libjpeg's default fatal-error exit ends the process. Ours prints the library's message
// through its own output routine and jumps back to the frame that set `m_Jump`. That frame and
// every callback in between hold nothing with a destructor.
struct JpegErrorManager
{
    jpeg_error_mgr m_Base;
    jmp_buf m_Jump;
};

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager);

} // namespace mv::misc::imagelib
