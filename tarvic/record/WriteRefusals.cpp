// Telling the user that the data folder refuses the station's writes.
#include "tarvic/record/WriteRefusals.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "nyraclient/startup/NyraRunLog.h"

#include "platform/core/Check.h"

#include <algorithm>

namespace tarvic {

namespace {

using platform::WriteRefusal;

constexpr char kLogRefused[] = "[ RECORD ] Data folder not writable, %s - %s";
constexpr char kLogWritable[] = "[ RECORD ] Data folder writable again";

// The folder part of a path.
CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash > 0 ? path.Left(slash) : path;
}

bool IsBelow(const CString& path, const CString& folder)
{
    return !folder.IsEmpty() && path.GetLength() > folder.GetLength() && path.Left(folder.GetLength()) == folder &&
           path[folder.GetLength()] == '/';
}

// One row of what a cause is called: its text for the user, and for the run log.
struct CauseWords
{
    WriteRefusal kind;
    UINT text;
    const char* log;
};

constexpr CauseWords kCauseWords[] = {
    {WriteRefusal::ReadOnlyFileSystem, IDS_DATA_DISK_READ_ONLY, "the disk is read-only"},
    {WriteRefusal::ReadOnlyFolder, IDS_DATA_FOLDER_READ_ONLY, "the folder is read-only"},
    {WriteRefusal::ReadOnlyFile, IDS_DATA_FILE_READ_ONLY, "the file is read-only"},
};

const CauseWords& WordsOf(WriteRefusal kind)
{
    for (const CauseWords& words : kCauseWords)
        if (words.kind == kind)
            return words;
    return kCauseWords[2];
}

} // namespace

void WriteRefusals::Refused(const CString& source, const CString& path)
{
    WARD_CHECK_UI_THREAD();
    if (std::find(m_refused.begin(), m_refused.end(), source) == m_refused.end())
        m_refused.push_back(source);
    Cause cause{platform::WhyNotWritable(path), path};
    switch (cause.kind) {
    case WriteRefusal::ReadOnlyFileSystem: {
        // Everything the station writes lies in its data folder: that is the place to name.
        const CString data = DataFolder();
        cause.place = IsBelow(path, data) ? data : FolderOf(path);
        break;
    }
    case WriteRefusal::ReadOnlyFolder:
        if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES ||
            (GetFileAttributes(path) & FILE_ATTRIBUTE_DIRECTORY) == 0)
            cause.place = FolderOf(path);
        break;
    case WriteRefusal::ReadOnlyFile:
        break;
    case WriteRefusal::None:
        // Refused as read-only, yet nothing in the way can be seen any more (or the system will
        // not say): the file that refused is what the user can look at.
        cause.kind = WriteRefusal::ReadOnlyFile;
        break;
    }
    if (std::find(m_told.begin(), m_told.end(), cause) != m_told.end())
        return;
    m_told.push_back(cause);
    m_toTell.push_back(cause);
    RunLog.Log(kLogRefused, WordsOf(cause.kind).log, static_cast<LPCTSTR>(cause.place));
}

void WriteRefusals::GoesThrough(const CString& source)
{
    WARD_CHECK_UI_THREAD();
    const auto found = std::find(m_refused.begin(), m_refused.end(), source);
    if (found == m_refused.end())
        return;
    m_refused.erase(found);
    if (!m_refused.empty())
        return;
    // The user who saw a cause hears that it is gone; one still waiting to be shown is dropped.
    for (const Cause& cause : m_told)
        if (std::find(m_toTell.begin(), m_toTell.end(), cause) == m_toTell.end() &&
            std::find(m_writableToTell.begin(), m_writableToTell.end(), cause.place) == m_writableToTell.end())
            m_writableToTell.push_back(cause.place);
    m_told.clear();
    m_toTell.clear();
    RunLog.Log(kLogWritable);
}

void WriteRefusals::TellWhenDue()
{
    WARD_CHECK_UI_THREAD();
    if (m_telling)
        return;
    m_telling = true;
    while (!m_toTell.empty() || !m_writableToTell.empty()) {
        if (m_toTell.empty()) {
            CString places;
            for (const CString& place : m_writableToTell)
                places += (places.IsEmpty() ? "" : "\n") + place;
            m_writableToTell.clear();
            StationMessageBox(FormatText(IDS_DATA_WRITABLE_AGAIN, {places}), MB_OK | MB_ICONINFORMATION);
            continue;
        }
        CString text;
        for (const Cause& cause : m_toTell)
            text += FormatText(WordsOf(cause.kind).text, {cause.place}) + "\n\n";
        m_toTell.clear();
        const bool recording = !m_recording || m_recording();
        text += LoadText(recording ? IDS_DATA_KEPT_RECORDING : IDS_DATA_KEPT_ROWS) + "\n\n" + LoadText(IDS_DATA_ASK_IT);
        StationMessageBox(text, MB_OK | MB_ICONERROR);
    }
    m_telling = false;
}

} // namespace tarvic
