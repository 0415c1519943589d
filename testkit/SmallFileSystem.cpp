#include "testkit/SmallFileSystem.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

namespace testkit {

SmallFileSystem::SmallFileSystem(const std::string& folder, unsigned megabytes)
    : m_folder(folder), m_options("size=" + std::to_string(megabytes) + "m,mode=0755")
{
    if (mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, m_options.c_str()) == 0)
        m_mounted = true;
    else
        m_why = "a small file system cannot be mounted on this machine (" + std::string(std::strerror(errno)) +
                "): the test needs the rights to mount one";
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
}

bool SmallFileSystem::Remount(unsigned long flags, const char* what)
{
    if (!m_mounted)
        return false;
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

} // namespace testkit
