// Crash dumps through the platform's crash reports.
#include "tarvic/app/CrashDump.h"

#include "tarvic/app/StationGlobals.h"

#include "nyraclient/startup/NyraRunLog.h"

#include "ktutil/KTGF.h"
#include "platform/sys/CrashReport.h"

namespace tarvic {

namespace {

constexpr char kDumpFileName[] = "%Y%m%d_%H%M%S.dmp";
// The run log's last line after a crash, with the run log's own time prefix.
constexpr char kLogFault[] = "[%Y/%m/%d %H:%M:%S] [ END ] Fault: %s; crash report %f";

} // namespace

int InstallCrashDumpFilter(LPCTSTR programFolder)
{
    const CString folder =
        KTGF::MakePath(programFolder != nullptr ? CString(programFolder) : ProgramFolder(), kDumpFolderName);
    platform::InstallCrashReportHandler(static_cast<const char*>(folder), kDumpFileName);
    platform::SetCrashLogLine(static_cast<const char*>(RunLog.GetLogFile()), kLogFault);
    return 1;
}

int RestoreCrashDumpFilter()
{
    platform::SetCrashLogLine({}, {});
    platform::RemoveCrashReportHandler();
    return 1;
}

} // namespace tarvic
