// A small file system of a test's own, mounted on a folder: for what only a real file system
// shows, which permission bits and injected faults cannot show to the super-user the tests run
// as: a disk that fills up (a write cut short at the last page that still has room, then "No
// space left on device"), a disk the system remounted read-only after errors. It is a tmpfs of a
// given size; it is unmounted when the object goes (lazily, should a file still be open), so it
// must go before the folder it is mounted on.
//
// Mounting needs the super-user's rights (the tests have them here and on CI). Where it cannot
// be mounted, Mounted() is false and Why() says why, for the test to skip with.
#pragma once

#include <string>

namespace testkit {

class SmallFileSystem
{
public:
    // A tmpfs of `bytes` (whole pages) on `folder`, which must exist.
    SmallFileSystem(const std::string& folder, unsigned long long bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }

    // As the system does after disk errors: nothing on it can be written any more, by anyone.
    // False (with Why()) when a file is still open for writing on it.
    bool RemountReadOnly();
    bool RemountWritable();

    // Takes every page that is left with a file of its own; what still fits then is only the room
    // left in the last pages of the files already there. False when the disk did not fill.
    bool Fill();
    // Gives the room Fill took back.
    void Free();

private:
    bool Remount(unsigned long flags, const char* what);
    std::string FillerPath() const { return m_folder + "/.filler"; }

    std::string m_folder;
    std::string m_options;
    bool m_mounted{false};
    std::string m_why;
};

} // namespace testkit
