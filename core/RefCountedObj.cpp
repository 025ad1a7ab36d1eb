/*
 * The intrusive_ptr hooks call AddRef and Release; Release deletes the object once its count
 * reaches zero.
 */
#include "core/RefCountedObj.h"

namespace mv::misc
{

void CRefCountedObj::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

void intrusive_ptr_add_ref(CRefCountedObj* object)
{
    object->AddRef();
}

void intrusive_ptr_release(CRefCountedObj* object)
{
    object->Release();
}

} // namespace mv::misc
