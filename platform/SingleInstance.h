#pragma once

#include <string>

namespace plat
{

// One running instance per product: an exclusive lock on the file product + "MutexMV" in the
// runtime folder, and beside it a datagram socket "Notify" + product by which a second instance
// asks the first one to come to the front.
class CSingleInstance
{
public:
    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this process is now the product's only instance (or the product is empty: no
    // check). False when another instance holds the lock; the caller then wakes it and ends.
    bool TryAcquire(const std::string& product);
    bool TryAcquire(const std::string& product, const std::string& folder);

    // Asks the running instance to come to the front; false when none listens.
    static bool SendWakeUp(const std::string& product);
    static bool SendWakeUp(const std::string& product, const std::string& folder);

    // True when at least one wake-up arrived since the last call; never blocks.
    bool PollWakeUp();

    void Release();

private:
    int m_LockFd = -1;
    int m_SocketFd = -1;
    std::string m_SocketPath;
    std::string m_WakeUpText;
};

} // namespace plat
