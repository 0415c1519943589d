// The words for a file that could not be written.
#include "platform/core/WriteFailure.h"

#include "platform/core/ResourceModule.h"

#include <cstring>

namespace platform {

namespace {

// String ids for this layer's table. kWriteFailure is the sentence, and its %1 receives exactly
// one cause.
constexpr UINT kWriteFailure = 0xF150;
// The causes, each under kWriteFailure + its row.
constexpr UINT kRightsDenied = 0xF151;
constexpr UINT kReadOnlyDisk = 0xF152;
constexpr UINT kDiskFull = 0xF153;
constexpr UINT kNoFolder = 0xF154;
constexpr UINT kHeldByAnother = 0xF155;
constexpr UINT kOtherCause = 0xF156;

// Registered with the resource module under "Platform" so that LoadString in Text can find these
// ids. The causes are lowercase fragments because they are spliced into the middle of the
// kWriteFailure sentence.
const StringEntry kStrings[] = {
    { kWriteFailure, "The file cannot be written: %1." },
    { kRightsDenied, "the program's user has no right to write there" },
    { kReadOnlyDisk, "the disk is read-only" },
    { kDiskFull, "the disk is full" },
    { kNoFolder, "its folder does not exist" },
    { kHeldByAnother, "another program holds it" },
    { kOtherCause, "the system refuses it (%1)" },
};
const ResourceModuleRegistration s_strings("Platform", { .strings = kStrings });

struct Cause
{
    DWORD error;
    UINT text;
};
// Maps system error numbers to cause ids. ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND share
// kNoFolder, since a write that cannot find its target is reported as a missing folder.
constexpr Cause kCauses[] = {
    { ERROR_ACCESS_DENIED, kRightsDenied },   { ERROR_WRITE_PROTECT, kReadOnlyDisk },
    { ERROR_DISK_FULL, kDiskFull },           { ERROR_FILE_NOT_FOUND, kNoFolder },
    { ERROR_PATH_NOT_FOUND, kNoFolder },      { ERROR_SHARING_VIOLATION, kHeldByAnother },
};

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

CString WriteFailureText(DWORD error)
{
    CString cause;
    // The whole table is scanned. An error that is not listed leaves cause empty, and that selects
    // the generic wording below.
    for (const Cause& c : kCauses)
        if (c.error == error)
            cause = Text(c.text);
    if (cause.IsEmpty()) {
        // An error number of the system without a classic code carries its errno.
        const CString words = (error & 0x20000000u) != 0 ? CString(std::strerror(int(error & 0xFFFFu)))
                                                         : FormatString("error %lu", static_cast<unsigned long>(error));
        cause = Text(kOtherCause);
        cause.Replace("%1", words);
    }
    // The cause then fills kWriteFailure's %1. ERROR_DISK_FULL, for example, yields "The file
    // cannot be written: the disk is full."
    CString text = Text(kWriteFailure);
    text.Replace("%1", cause);
    return text;
}

} // namespace platform
