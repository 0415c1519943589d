#include "platform/core/FileModes.h"

#include <sys/stat.h>

namespace platform {

void CreateFilesForOwnerOnly()
{
    // Files are opened with 0666 and folders made with 0777: the mask leaves the owner's bits.
    ::umask(S_IRWXG | S_IRWXO);
}

BOOL MakeOwnerOnly(LPCTSTR path)
{
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0)
        return FALSE;
    return ::chmod(path, S_ISDIR(st.st_mode) ? S_IRWXU : S_IRUSR | S_IWUSR) == 0 ? TRUE : FALSE;
}

BOOL RemoveOthersRights(LPCTSTR path)
{
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0)
        return FALSE;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return TRUE;
    return ::chmod(path, st.st_mode & ~(S_IRWXG | S_IRWXO) & 07777) == 0 ? TRUE : FALSE;
}

} // namespace platform
