/*
 * Keeps one instance per product by taking a non-blocking exclusive flock on "<product>MutexMV" in
 * a folder (the runtime folder by default). The holder then binds a non-blocking datagram socket
 * "Notify<product>" beside the lock. A later instance finds the lock taken, and SendWakeUp sends
 * the text "Notify<product>" to that socket; the holder drains it with PollWakeUp. Release closes
 * both descriptors and unlinks the socket file. TryAcquire calls Release first and the destructor
 * calls it too, so the lock lasts as long as the object.
 */
#include "platform/SingleInstance.h"

#include "platform/UserFolders.h"

#include "core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat
{

namespace
{

void LogError(const char* what, const std::string& path)
{
    mv::core::CLog::Instance().Write("platform", 3, "%s %s: %s", what, path.c_str(), strerror(errno));
}

// The product text becomes part of a file name: a slash must not lead into another folder.
std::string FileNameOf(const std::string& text)
{
    // For example, "A/B" becomes "A_B"; no other character changes.
    std::string name = text;
    for (char& c : name)
    {
        if (c == '/')
            c = '_';
    }
    return name;
}

std::string WakeUpText(const std::string& product)
{
    return "Notify" + product;
}

std::string SocketPath(const std::string& product, const std::string& folder)
{
    return folder + "/" + FileNameOf(WakeUpText(product));
}

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // A path must leave room for its terminating zero, so a path as long as sun_path is refused.
    // The memset supplies the zero after the copied bytes.
    if (path.size() >= sizeof(address.sun_path))
    {
        mv::core::CLog::Instance().Write("platform", 3, "socket path too long: %s", path.c_str());
        return false;
    }
    memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

} // namespace

CSingleInstance::~CSingleInstance()
{
    Release();
}

bool CSingleInstance::TryAcquire(const std::string& product)
{
    return TryAcquire(product, GetRuntimeFolder());
}

bool CSingleInstance::TryAcquire(const std::string& product, const std::string& folder)
{
    Release();
    // An empty product takes no lock and opens no socket, and still reports this process as the
    // only instance.
    if (product.empty())
        return true;
    const std::string lockPath = folder + "/" + FileNameOf(product + "MutexMV");
    m_LockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_LockFd < 0)
    {
        // Without a lock file nothing can tell us apart from another instance: run.
        LogError("cannot open lock file", lockPath);
        return true;
    }
    if (flock(m_LockFd, LOCK_EX | LOCK_NB) != 0)
    {
        // Only EWOULDBLOCK, another holder, yields false. Any other lock error is logged and lets
        // the process run, the same choice as for a missing lock file.
        const bool taken = errno == EWOULDBLOCK;
        if (!taken)
            LogError("cannot lock", lockPath);
        close(m_LockFd);
        m_LockFd = -1;
        return !taken;
    }
    // We hold the lock, so a socket file left there belongs to a finished instance.
    m_WakeUpText = WakeUpText(product);
    m_SocketPath = SocketPath(product, folder);
    sockaddr_un address;
    if (!MakeAddress(m_SocketPath, address))
        return true;
    // bind fails on a path that exists, so the leftover file must go first.
    unlink(m_SocketPath.c_str());
    m_SocketFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Only the same user may write to the socket: other users cannot wake us.
    const mode_t oldMask = umask(0077);
    const bool bound =
        m_SocketFd >= 0 && bind(m_SocketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    umask(oldMask);
    // A failed socket still counts as acquired: the lock is held, but PollWakeUp then returns
    // false and a second instance's wake-up fails.
    if (!bound)
    {
        LogError("cannot listen on", m_SocketPath);
        if (m_SocketFd >= 0)
            close(m_SocketFd);
        m_SocketFd = -1;
        m_SocketPath.clear();
    }
    return true;
}

bool CSingleInstance::SendWakeUp(const std::string& product)
{
    return SendWakeUp(product, GetRuntimeFolder());
}

bool CSingleInstance::SendWakeUp(const std::string& product, const std::string& folder)
{
    if (product.empty())
        return false;
    const std::string path = SocketPath(product, folder);
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::string text = WakeUpText(product);
    // MSG_DONTWAIT makes a full queue fail at once instead of blocking. Only a send of every byte
    // counts.
    const bool sent =
        sendto(fd, text.data(), text.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
               sizeof(address)) == static_cast<ssize_t>(text.size());
    if (!sent)
        LogError("cannot wake the running instance at", path);
    close(fd);
    return sent;
}

bool CSingleInstance::PollWakeUp()
{
    if (m_SocketFd < 0)
        return false;
    bool woken = false;
    char buffer[256];
    for (;;)
    {
        // The loop reads until recv fails (an empty queue), so several wake-ups since the last
        // call yield one true. A datagram over 256 bytes is cut short and then cannot match.
        const ssize_t length = recv(m_SocketFd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (length < 0)
            break;
        // Anything else that reaches the socket is dropped.
        if (static_cast<size_t>(length) == m_WakeUpText.size() &&
            memcmp(buffer, m_WakeUpText.data(), length) == 0)
            woken = true;
    }
    return woken;
}

void CSingleInstance::Release()
{
    // The socket file is unlinked only when this object bound it. Closing the lock descriptor
    // drops the flock.
    if (m_SocketFd >= 0)
    {
        close(m_SocketFd);
        unlink(m_SocketPath.c_str());
    }
    if (m_LockFd >= 0)
        close(m_LockFd);
    m_SocketFd = -1;
    m_LockFd = -1;
    m_SocketPath.clear();
    m_WakeUpText.clear();
}

} // namespace plat
