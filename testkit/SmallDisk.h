// A small disk of a test's own: a tmpfs of a given size mounted on a folder for the object's
// life, so that a test fills a real file system and sees what a full disk really does (a write
// cut short at the last page that still has room, then "No space left on device"), where an
// injected fault only fails whole writes. Mounting needs the super-user's rights; where the
// machine refuses them the object says why, and the test skips with that reason.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace testkit {

class SmallDisk
{
public:
    // Mounts a tmpfs of `bytes` (whole pages) on `folder`, which must exist.
    SmallDisk(const std::string& folder, unsigned long long bytes) : m_folder(folder)
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_mounted = true;
        else
            m_whyNot = "a tmpfs cannot be mounted on " + folder + " (" + std::strerror(errno) +
                       "): filling a real disk needs the right to mount file systems";
    }
    ~SmallDisk()
    {
        Free();
        // Detached at once even while a program still holds a file there; it goes with the last one.
        if (m_mounted)
            umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    const std::string& WhyNotMounted() const { return m_whyNot; }

    // Takes every page that is left with a file of its own; what still fits then is only the room
    // left in the last pages of the files already there. False when the disk did not fill.
    bool Fill()
    {
        const int fd = open(FillerPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const std::vector<char> page(4096, 'F');
        ssize_t written = 0;
        while ((written = write(fd, page.data(), page.size())) > 0) {
        }
        const bool full = written < 0 && errno == ENOSPC;
        close(fd);
        return full;
    }
    // Gives the room back.
    void Free()
    {
        if (m_mounted)
            unlink(FillerPath().c_str());
    }

private:
    std::string FillerPath() const { return m_folder + "/.filler"; }

    std::string m_folder;
    bool m_mounted{false};
    std::string m_whyNot;
};

} // namespace testkit
