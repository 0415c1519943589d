// KTGF file and folder members: tests, sizes, listings, creating, renaming and deleting.
// Everything goes through the platform's file-system layer or the standard library; results are
// the KTGF_ codes of KTGF.h.
#include "ktutil/KTGF.h"

#include "ktutil/KTUtilPlatform.h"
#include "platform/core/Collections.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry
{
    CString path;
    bool isFolder { false };
    ULONGLONG size { 0 };
};

// The entries of a folder whose names match the pattern, in name order; false when the folder
// does not exist. Symbolic links to folders and special files are left out.
bool ListFolder(const CString& folder, LPCTSTR pattern, std::vector<Entry>& entries)
{
    // A folder that is missing, not a folder, or named by a blank path gives false here with the
    // entries left untouched.
    if (!KTGF::IsDir(folder))
        return false;
    // A blank pattern is replaced by "*.*" before each name is matched.
    const char* wildcard = KTGF::IsEmpty(pattern) ? "*.*" : pattern;
    std::error_code ec;
    for (fs::directory_iterator it(folder.GetString(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == "." || name == ".." || !platform::MatchesWildcard(name.c_str(), wildcard))
            continue;
        std::error_code statEc;
        // symlink_status looks at the entry itself and status at what a link points to: a link to
        // a folder is thus not a folder, so recursive callers never follow it, while a link to a
        // regular file counts as a file with its target's size.
        const fs::file_status own = it->symlink_status(statEc);
        const fs::file_status target = it->status(statEc);
        Entry entry;
        entry.path = KTGF::MakePath(folder, name.c_str());
        if (fs::is_directory(own)) {
            entry.isFolder = true;
        } else if (fs::is_regular_file(target)) {
            std::error_code sizeEc;
            const auto size = fs::file_size(it->path(), sizeEc);
            // A size that cannot be read is counted as 0 rather than the file being dropped.
            entry.size = sizeEc ? 0 : static_cast<ULONGLONG>(size);
        } else {
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // All paths share the folder prefix, so ordering by path orders by name, byte by byte.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return true;
}

// A path with one trailing separator removed ("/" itself stays).
CString WithoutSep(LPCTSTR path)
{
    CString text(path);
    KTGF::DelPathSep(text);
    return text;
}

// The result code of a failed rename from its errno.
int RenameResult(int err)
{
    // Missing or malformed paths give KTGF_INVALID_PATH, refused permission or a read-only file
    // system KTGF_OPEN_FAILED, and an occupied target KTGF_EXISTS; renaming onto an existing name,
    // for example, gives EEXIST and so KTGF_EXISTS.
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case EINVAL: return KTGF_INVALID_PATH;
    case EACCES:
    case EPERM:
    case EROFS: return KTGF_OPEN_FAILED;
    case EEXIST:
    case ENOTEMPTY: return KTGF_EXISTS;
    default: return KTGF_RENAME_FAILED;
    }
}

int RenameEntry(const CString& from, const CString& parent, LPCTSTR newName)
{
    // A bare name stays in the current folder rather than moving to the program folder.
    const CString to = parent.IsEmpty() ? CString(newName) : KTGF::MakePath(parent, newName);
    // errno is read right after the failing call, before any other call can overwrite it.
    if (!platform::RenameNoReplace(from, to))
        return RenameResult(errno);
    return KTGF_DONE;
}

// Mounted file systems as /proc/self/mounts lists them: mount folder and type.
std::vector<std::pair<std::string, std::string>> Mounts()
{
    std::vector<std::pair<std::string, std::string>> mounts;
    std::ifstream in("/proc/self/mounts");
    std::string device, folder, type, rest;
    // Each line holds the device, mount folder and type, then options and two numbers; getline
    // takes the rest so the next read starts on the next line. A file that cannot be opened gives
    // an empty list.
    while (in >> device >> folder >> type && std::getline(in, rest))
        mounts.emplace_back(folder, type);
    return mounts;
}

bool IsDiscType(const std::string& type) { return type == "iso9660" || type == "udf"; }

} // namespace

// ---- tests -----------------------------------------------------------------------------------------

BOOL KTGF::IsFile(LPCTSTR path)
{
    if (IsEmpty(path))
        return FALSE;
    platform::FileInfo info;
    return platform::GetFileInfo(path, info) && !info.isDirectory;
}

BOOL KTGF::IsDir(LPCTSTR path)
{
    if (IsEmpty(path))
        return FALSE;
    platform::FileInfo info;
    return platform::GetFileInfo(path, info) && info.isDirectory;
}

BOOL KTGF::IsExist(LPCTSTR path) { return IsFile(path) || IsDir(path); }

BOOL KTGF::IsDirEmpty(LPCTSTR folder) { return GetDirFiles(folder, nullptr, nullptr, TRUE) == 0; }

BOOL KTGF::IsDriveRoot(LPCTSTR path)
{
    if (!IsDir(path))
        return FALSE;
    std::error_code ec;
    // canonical resolves links and "..", so "/mnt/x/../x" and a link to a mount point compare
    // equal to the mount folder.
    const fs::path canonical = fs::canonical(path, ec);
    if (ec)
        return FALSE;
    for (const auto& mount : Mounts())
        if (fs::path(mount.first) == canonical)
            return TRUE;
    // "/" is a root even when the mount list could not be read.
    return canonical == "/";
}

BOOL KTGF::IsCDRomDrive(LPCTSTR path)
{
    std::error_code ec;
    // weakly_canonical also accepts a path whose tail does not exist yet, so a path on a disc can
    // be tested before it is created.
    const fs::path canonical = fs::weakly_canonical(path ? path : "", ec);
    if (ec || IsEmpty(path))
        return FALSE;
    // The mount that holds the path is the one with the longest folder that contains it.
    std::size_t best = 0;
    bool disc = false;
    const std::string p = canonical.string();
    for (const auto& [folder, type] : Mounts()) {
        // Appending "/" before the prefix test keeps "/media/cd" from containing "/media/cdrom/x",
        // while "/" contains every path. For "/media/cd/a" with mounts "/" (ext4) and "/media/cd"
        // (iso9660), both contain it, the longer one wins and the result is TRUE.
        const bool contains = p == folder || folder == "/" || p.rfind(folder + "/", 0) == 0;
        // With ">=", the later of two mounts on one folder decides, as the later one is stacked
        // over the earlier.
        if (contains && folder.size() >= best) {
            best = folder.size();
            disc = IsDiscType(type);
        }
    }
    return disc;
}

BOOL KTGF::IsReadOnly(LPCTSTR path)
{
    if (IsEmpty(path))
        return FALSE;
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

CString KTGF::GetCDROMDrive(SHORT index)
{
    if (index < 0)
        return CString();
    int found = 0;
    for (const auto& [folder, type] : Mounts()) {
        if (!IsDiscType(type))
            continue;
        // index counts only disc mounts, from 0, in the order the mount list gives them; index 1
        // is the second disc mount.
        if (found++ == index) {
            CString root(folder);
            // The mount folder comes back with a trailing separator, e.g. "/media/cd/".
            AddPathSep(root);
            return root;
        }
    }
    return CString();
}

int KTGF::SetReadOnly(LPCTSTR path, BOOL readOnly)
{
    if (!IsExist(path))
        return KTGF_INVALID_PATH;
    const DWORD attributes = GetFileAttributes(path);
    // Attributes that cannot be read are treated as nothing to change.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return KTGF_DONE;
    const DWORD wanted = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    // The attributes are written only when the read-only bit must actually change.
    if (wanted != attributes)
        SetFileAttributes(path, wanted);
    return KTGF_DONE;
}

int KTGF::SetReadOnlyDir(LPCTSTR folder, BOOL readOnly, BOOL includeFolder)
{
    if (!IsDir(folder))
        return KTGF_INVALID_PATH;
    CStringArray files;
    // This collects all files at every depth but no folders: subfolders keep their own attribute,
    // and only the top folder may change, through includeFolder.
    GetDirInfo(folder, nullptr, nullptr, &files, TRUE);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        const int result = SetReadOnly(files[i], readOnly);
        // The first failing file stops the walk, leaving later files unchanged.
        if (result < 0)
            return result;
    }
    if (includeFolder)
        return SetReadOnly(folder, readOnly);
    return KTGF_DONE;
}

// ---- sizes -----------------------------------------------------------------------------------------

DWORD KTGF::GetFileSize(LPCTSTR path, BOOL inKB)
{
    platform::FileInfo info;
    if (IsEmpty(path) || !platform::GetFileInfo(path, info) || info.isDirectory)
        return 0;
    // Shifting by 10 divides by 1024, rounding down: 1536 bytes give 1.
    const ULONGLONG size = inKB ? info.size >> 10 : info.size;
    // Sizes beyond 32 bits are capped: a 5 GiB file in bytes gives 4294967295, not its low 32
    // bits.
    return static_cast<DWORD>(std::min<ULONGLONG>(size, 0xFFFFFFFFull));
}

LONGLONG KTGF::GetDirInfo(LPCTSTR folder, LPCTSTR pattern, CStringArray* folders, CStringArray* files, BOOL recurse)
{
    std::vector<Entry> entries;
    // The pattern filters folders as well as files, so with a pattern, a subfolder whose name does
    // not match is neither listed nor descended into.
    if (!ListFolder(CString(folder), pattern, entries))
        return -1;
    LONGLONG total = 0;
    for (const Entry& entry : entries) {
        if (entry.isFolder) {
            if (folders)
                folders->Add(entry.path);
            if (recurse) {
                const LONGLONG below = GetDirInfo(entry.path, pattern, folders, files, TRUE);
                // A subfolder that cannot be listed returns -1, which must not lower the total.
                if (below > 0)
                    total += below;
            }
        } else {
            if (files)
                files->Add(entry.path);
            // Only files add bytes; folders themselves count 0.
            total += static_cast<LONGLONG>(entry.size);
        }
    }
    return total;
}

LONGLONG KTGF::GetDirSize(LPCTSTR folder, BOOL inKB, BOOL recurse)
{
    const LONGLONG total = GetDirInfo(folder, nullptr, nullptr, nullptr, recurse);
    // The -1 of a missing folder is passed on unchanged rather than divided.
    return inKB && total > 0 ? total / 1024 : total;
}

LONGLONG KTGF::GetDriveFreeSpace(LPCTSTR path, BOOL inKB)
{
    ULARGE_INTEGER available {};
    // available is the space the calling user may use, which can be less than the disk's free
    // space.
    if (!GetDiskFreeSpaceEx(IsEmpty(path) ? nullptr : path, &available, nullptr, nullptr))
        return -1;
    const auto bytes = static_cast<LONGLONG>(available.QuadPart);
    return inKB ? bytes / 1024 : bytes;
}

BOOL KTGF::GetDriveFreeSpaceEx(LPCTSTR path, ULONGLONG& total, ULONGLONG& freeBytes)
{
    ULARGE_INTEGER available {};
    ULARGE_INTEGER size {};
    if (!GetDiskFreeSpaceEx(IsEmpty(path) ? nullptr : path, &available, &size, nullptr))
        return FALSE;
    total = size.QuadPart;
    freeBytes = available.QuadPart;
    return TRUE;
}

// ---- listings --------------------------------------------------------------------------------------

int KTGF::GetDirFiles(LPCTSTR folder, LPCTSTR pattern, CStringArray* files, BOOL subfolders)
{
    std::vector<Entry> entries;
    if (!ListFolder(CString(folder), pattern, entries))
        return -1;
    int count = 0;
    for (const Entry& entry : entries) {
        if (!entry.isFolder) {
            if (files)
                files->Add(entry.path);
            ++count;
        } else if (subfolders) {
            std::vector<Entry> inner;
            // Only one level below is read: files in the subfolders' own subfolders are not
            // counted. The return value is ignored, so a subfolder that cannot be listed adds
            // nothing.
            ListFolder(entry.path, pattern, inner);
            for (const Entry& file : inner) {
                if (file.isFolder)
                    continue;
                if (files)
                    files->Add(file.path);
                ++count;
            }
        }
    }
    return count;
}

int KTGF::GetSubDirList(LPCTSTR folder, CStringArray* folders, BOOL recurse)
{
    std::vector<Entry> entries;
    if (!ListFolder(CString(folder), nullptr, entries))
        return -1;
    int count = 0;
    for (const Entry& entry : entries) {
        if (!entry.isFolder)
            continue;
        if (folders)
            folders->Add(entry.path);
        ++count;
        if (recurse)
            count += std::max(0, GetSubDirList(entry.path, folders, TRUE));
    }
    return count;
}

// ---- creating ----------------------------------------------------------------------------------------

int KTGF::CreateFileA(LPCTSTR path, BOOL makeFolder, BOOL overwrite)
{
    if (!IsValidPathName(path))
        return KTGF_INVALID_PATH;
    // With overwrite, an existing file is emptied by the "wb" open below.
    if (!overwrite && IsFile(path))
        return KTGF_EXISTS;
    if (makeFolder) {
        // The parent folder chain is made first, and its error code ends the call.
        const int result = CreateDir(WithoutSep(ExtractDir(path)));
        if (result < 0)
            return result;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        // The errno is turned into a layer error code, stored as the last error and shown to the
        // user before the failure is returned.
        const DWORD error = ErrorFromErrno(errno);
        SetLastError(error);
        ktutil::ShowError(FormatMsg(error));
        return KTGF_CREATE_FAILED;
    }
    // Only the empty file is wanted, so it is closed at once.
    std::fclose(file);
    return KTGF_DONE;
}

int KTGF::CreateDir(LPCTSTR path)
{
    const CString folder = WithoutSep(path);
    // An existing folder is a success at once, before the name is validated.
    if (IsDir(folder))
        return KTGF_DONE;
    if (!IsValidPathName(folder))
        return KTGF_INVALID_PATH;
    CStringArray parts;
    SplitText(folder, "/", TRUE, parts);
    // Levels are created from the top: "/a/b/c" gives "/a", "/a/b", "/a/b/c" in turn, with an
    // absolute path keeping its leading "/".
    CString current = folder[0] == '/' ? CString("/") : CString();
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        current += parts[i];
        CreateDirectory(current); // an existing level is fine
        current += '/';
    }
    // The single CreateDirectory results are ignored; whether the whole chain now exists decides
    // the result.
    return IsDir(folder) ? KTGF_DONE : KTGF_FAILED;
}

// ---- renaming ------------------------------------------------------------------------------------------

int KTGF::RenameFile(LPCTSTR path, LPCTSTR newName)
{
    // newName must be a bare name, so the file is renamed within its own folder.
    if (!IsFile(path) || !IsValidFileName(newName))
        return KTGF_INVALID_PATH;
    return RenameEntry(CString(path), ExtractDir(path), newName);
}

int KTGF::RenameDir(LPCTSTR folder, LPCTSTR newName)
{
    if (!IsDir(folder) || !IsValidFileName(newName))
        return KTGF_INVALID_PATH;
    // The trailing separator goes first so that both the old path and the folder taken from it end
    // at the folder's own name: "/x/y/" is handled as "/x/y".
    const CString from = WithoutSep(folder);
    return RenameEntry(from, ExtractDir(from), newName);
}

// ---- deleting ------------------------------------------------------------------------------------------

int KTGF::DeleteFileA(LPCTSTR path, BOOL recycle)
{
    if (IsEmpty(path))
        return KTGF_FAILED;
    if (recycle)
        return ktutil::MoveToTrash(path) ? KTGF_DONE : KTGF_FAILED;
    return DeleteFile(path) ? KTGF_DONE : KTGF_FAILED;
}

int KTGF::DeleteDir(LPCTSTR folder)
{
    // Only a folder with no files in itself or its direct subfolders passes; a missing folder
    // fails too, as IsDirEmpty sees the -1 of the listing.
    if (!IsDir(folder) || !IsDirEmpty(folder))
        return KTGF_INVALID_PATH;
    CStringArray subfolders;
    // Subfolders are removed depth first through recursion, each under the same emptiness test.
    GetSubDirList(folder, &subfolders, FALSE);
    for (INT_PTR i = 0; i < subfolders.GetSize(); ++i)
        if (DeleteDir(subfolders[i]) != KTGF_DONE)
            return KTGF_DELETE_FAILED;
    // The folder itself goes last, once it holds nothing.
    return RemoveDirectory(folder) ? KTGF_DONE : KTGF_DELETE_FAILED;
}
