// A small file system of a test's own, mounted on a folder: for what only a real file system
// shows (a disk that is full, a disk the system remounted read-only after errors), which
// permission bits cannot show to the super-user the tests run as. It is a tmpfs of a few
// megabytes; it is unmounted when the object goes (lazily, should a file still be open), so it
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
    SmallFileSystem(const std::string& folder, unsigned megabytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }

    // As the system does after disk errors: nothing on it can be written any more, by anyone.
    // False (with Why()) when a file is still open for writing on it.
    bool RemountReadOnly();
    bool RemountWritable();

private:
    bool Remount(unsigned long flags, const char* what);

    std::string m_folder;
    std::string m_options;
    bool m_mounted{false};
    std::string m_why;
};

} // namespace testkit
