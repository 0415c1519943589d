/*
 * Mounts a tmpfs on a folder and lets a test fill it, free it, and switch it between read-only and
 * writable. m_options keeps the size given at mount so that each remount repeats it. m_mounted
 * gates Remount and Free, so neither acts on a folder that was never mounted.
 */
#include "testkit/SmallFileSystem.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace testkit {

SmallFileSystem::SmallFileSystem(const std::string& folder, unsigned long long bytes)
    : m_folder(folder), m_options("size=" + std::to_string(bytes) + ",mode=0755")
{
    if (mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, m_options.c_str()) == 0)
        m_mounted = true;
    else
        m_why = "a small file system cannot be mounted on this machine (" + std::string(std::strerror(errno)) +
                "): the test needs the rights to mount one";
}

SmallFileSystem::~SmallFileSystem()
{
    Free();
    // Detached at once even while a program still holds a file there; it goes with the last one.
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
}

bool SmallFileSystem::Remount(unsigned long flags, const char* what)
{
    if (!m_mounted)
        return false;
    // A remount resets the flags it is not given, so nosuid, nodev and the size options are passed
    // again together with the wanted flag.
    if (mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV | flags, m_options.c_str()) == 0)
        return true;
    m_why = std::string("the small file system could not be remounted ") + what + " (" + std::strerror(errno) + ")";
    return false;
}

bool SmallFileSystem::RemountReadOnly()
{
    return Remount(MS_RDONLY, "read-only");
}

bool SmallFileSystem::RemountWritable()
{
    return Remount(0, "writable");
}

bool SmallFileSystem::Fill()
{
    const int fd = open(FillerPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> page(4096, 'F');
    ssize_t written = 0;
    // A short write still counts as progress; only the next write, with no room left, returns -1.
    while ((written = write(fd, page.data(), page.size())) > 0) {
    }
    // A zero-byte write, or any error other than ENOSPC, reports the disk as not filled.
    const bool full = written < 0 && errno == ENOSPC;
    close(fd);
    return full;
}

void SmallFileSystem::Free()
{
    if (m_mounted)
        unlink(FillerPath().c_str());
}

} // namespace testkit
