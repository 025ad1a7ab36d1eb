#include "graphics/JpegErrorManager.h"

namespace mv::misc::imagelib
{

namespace
{

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // m_Base is the first member, so the library's pointer is the manager's.
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    longjmp(manager->m_Jump, 1);
}

} // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& manager)
{
    jpeg_error_mgr* base = jpeg_std_error(&manager.m_Base);
    base->error_exit = ErrorExit;
    return base;
}

} // namespace mv::misc::imagelib
