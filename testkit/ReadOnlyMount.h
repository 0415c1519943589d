// A folder made read-only under a running program, as the system makes a disk read-only after
// disk errors: a read-only bind mount of the folder over itself. From then on every change that
// reaches the folder by its path (a file opened for writing, made, renamed or deleted there, in
// any folder below it) fails with "Read-only file system", for everyone and whatever the rights
// (permission bits alone cannot show this to the super-user the tests run as). Files opened
// before keep their earlier mount and still take writes; with `openFilesToo` the file layer's
// writes to any file below the folder fail with EROFS as well (the injected fault of
// platform/core/FileFault.h), as the system's remount refuses them (a program's own file layer
// only: the database engine's writes to its open files still go through). Writable again on
// Release() or when the object goes (lazily, should a file still be open).
//
// Mounting needs the super-user's rights (the tests have them here and on CI). Where it cannot
// be mounted, Mounted() is false and Why() says why, for the test to skip with.
#pragma once

#include <string>

namespace testkit {

class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const std::string& folder, bool openFilesToo = false);
    ~ReadOnlyMount() { Release(); }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    // The folder can be written again.
    void Release();

private:
    std::string m_folder;
    bool m_mounted{false};
    bool m_openFilesToo{false};
    std::string m_why;
};

} // namespace testkit
