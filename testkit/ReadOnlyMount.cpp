/*
 * Makes the folder read-only in two mount calls, and undoes them in Release, which the destructor
 * also calls. m_mounted and m_openFilesToo record which steps took effect, so Release undoes only
 * those.
 */
#include "testkit/ReadOnlyMount.h"

#include "platform/core/FileFault.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

namespace testkit {

ReadOnlyMount::ReadOnlyMount(const std::string& folder, bool openFilesToo) : m_folder(folder)
{
    if (mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        m_why = "the folder cannot be mounted read-only on this machine (" + std::string(std::strerror(errno)) +
                "): the test needs the rights to mount";
        return;
    }
    // The read-only flag needs a second call, a remount of the bind, because Linux ignores it on
    // the first bind. If that call fails, the bind just made is detached, leaving the folder as it
    // was.
    if (mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        m_why = "the folder's mount could not be made read-only (" + std::string(std::strerror(errno)) + ")";
        umount2(m_folder.c_str(), MNT_DETACH);
        return;
    }
    m_mounted = true;
    if (openFilesToo) {
        m_openFilesToo = true;
        platform::SetFileWriteFault(
            platform::FileWriteFault{platform::FileWriteFault::Action::Fail, EROFS, 1, m_folder + "/"});
    }
}

void ReadOnlyMount::Release()
{
    if (m_openFilesToo)
        platform::SetFileWriteFault(std::nullopt);
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
    // Cleared so that the destructor's call after an explicit Release does nothing.
    m_mounted = false;
    m_openFilesToo = false;
}

} // namespace testkit
