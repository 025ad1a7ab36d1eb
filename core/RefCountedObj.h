#pragma once

#include <cstdint>

namespace mv::misc
{

// Base of objects shared through boost::intrusive_ptr (widgets, widget effects). A new object has no
// holders; the release of the last one deletes it. Main thread only: the count is not atomic.
class CRefCountedObj
{
public:
    CRefCountedObj() = default;
    // A copy is a new object: it starts without holders, and assignment keeps each side's own.
    CRefCountedObj(const CRefCountedObj&) {}
    CRefCountedObj& operator=(const CRefCountedObj&) { return *this; }
    virtual ~CRefCountedObj() = default;

    void AddRef() { ++m_RefCount; }
    // Deletes the object when the last holder lets go.
    void Release();

private:
    // 32 bits: a widget can have far more than 255 holders (lists, handles, the widget tree).
    uint32_t m_RefCount = 0;
};

void intrusive_ptr_add_ref(CRefCountedObj* object);
void intrusive_ptr_release(CRefCountedObj* object);

} // namespace mv::misc
