#pragma once

#include <cstdint>

namespace plat::gpu
{

// Device objects are shared between their owner and the device (a bound texture, a pixel shader in
// use), so each carries a count: Release deletes the object when the last reference goes.
// Main thread only.
class CRefCounted
{
public:
    CRefCounted() = default;
    CRefCounted(const CRefCounted&) = delete;
    CRefCounted& operator=(const CRefCounted&) = delete;

    uint32_t AddRef() { return ++m_RefCount; }
    uint32_t Release()
    {
        const uint32_t left = --m_RefCount;
        if (left == 0)
            delete this;
        return left;
    }
    uint32_t GetRefCount() const { return m_RefCount; }

protected:
    virtual ~CRefCounted() = default;

private:
    uint32_t m_RefCount = 1;
};

// Replaces a held reference: takes one on the new object first, then drops the old one.
template <class T> void AssignRef(T*& slot, T* object)
{
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

} // namespace plat::gpu
