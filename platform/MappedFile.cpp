/*
 * Maps a whole regular file read-only for CMappedFile and logs each failure at level 3 under
 * "platform". Open first closes any earlier mapping, then opens, checks and maps the file. Close
 * unmaps and resets all three fields, so the same object can be opened again; the destructor calls
 * it.
 */
#include "platform/MappedFile.h"

#include "core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

namespace
{

// Returns false so that Open can return the call directly.
bool Fail(const std::string& path, const char* what)
{
    mv::core::CLog::Instance().Write("platform", 3, "cannot map %s: %s", path.c_str(), what);
    return false;
}

} // namespace

CMappedFile::~CMappedFile()
{
    Close();
}

bool CMappedFile::Open(const std::string& path)
{
    Close();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail(path, strerror(errno));
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        return Fail(path, "not a regular file");
    }
    const size_t size = static_cast<size_t>(info.st_size);
    // An empty file skips mmap, since a zero-length mapping fails. It still opens, with null data
    // and size 0.
    if (size > 0)
    {
        // The mapping stays valid after the descriptor is closed.
        void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED)
        {
            // errno is saved before close can change it.
            const int error = errno;
            close(fd);
            return Fail(path, strerror(error));
        }
        m_Data = static_cast<const uint8_t*>(data);
    }
    close(fd);
    m_Size = size;
    m_Open = true;
    return true;
}

void CMappedFile::Close()
{
    // Only a real mapping is unmapped, and with the size it was made with, because m_Size is set
    // together with m_Data.
    if (m_Data)
        munmap(const_cast<uint8_t*>(m_Data), m_Size);
    m_Data = nullptr;
    m_Size = 0;
    m_Open = false;
}

} // namespace plat
