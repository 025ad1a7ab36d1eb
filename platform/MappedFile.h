#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat
{

// A whole file mapped read-only into memory. An empty file opens with size 0 and no data.
class CMappedFile
{
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Closes what was open first; false (logged) when the path is not a readable regular file.
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const { return m_Open; }
    size_t GetSize() const { return m_Size; }
    const uint8_t* GetData() const { return m_Data; }

private:
    bool m_Open = false;
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
};

} // namespace plat
