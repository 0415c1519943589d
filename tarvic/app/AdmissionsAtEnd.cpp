// The beds' admissions kept across an end nobody at the station chose, and made again.
#include "tarvic/app/AdmissionsAtEnd.h"

#include "tarvic/app/StartUpSteps.h"
#include "tarvic/app/StationEnd.h"
#include "tarvic/app/StationGlobals.h"
#include "tarvic/app/StationMessages.h"
#include "tarvic/dialogs/ApplyToMonitor.h"
#include "tarvic/res/TarvicResourceIds.h"

#include "nyraclient/client/ClientMessages.h"
#include "nyraclient/client/NyraClientInfo.h"
#include "nyraclient/manager/NyraClientManager.h"
#include "nyraclient/startup/NyraRunLog.h"

#include "ktutil/KTGF.h"
#include "ktutilex/common/FileReplace.h"
#include "nrdata/packet/PKPatient_v110.h"
#include "nrdata/record/RecordFilePath.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Check.h"
#include "platform/msg/WindowApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace tarvic {

namespace {

// ---- the note ------------------------------------------------------------------------------------

// One admission a line: the bed, 1 when it was being recorded, the patient's id, first and last
// name, the doctor's and the nurse's ids, separated by tabs.
constexpr char kNoteName[] = "AdmittedAtEnd.txt";

constexpr char kLogKept[] = "[ END ] Admissions kept for the next start - %s";
constexpr char kLogNotKept[] = "[ END ] The admissions could not be kept for the next start (%s) - %s";
constexpr char kLogAdmittedAgain[] = "[ ADMIT ] Bed %d: %s admitted again, as offered at start-up";
constexpr char kLogOtherPatient[] =
    "[ ADMIT ] Bed %d names %s, not %s: she is not admitted again (another patient is in that bed)";
constexpr char kLogNotInDatabase[] = "[ ADMIT ] Bed %d: %s is not admitted again: the database has no such patient";
constexpr char kLogInOtherBed[] = "[ ADMIT ] Bed %d: %s is not admitted again: she is admitted to another bed";

// "%" "\t" "\n" "\r" as "%25" "%09" "%0A" "%0D": a text of any characters stays on its line and
// field.
std::string Escape(const CString& text)
{
    std::string out;
    for (const char c : std::string(text.GetString())) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

CString Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return CString(out.c_str());
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

CString NotePath(LPCTSTR dataFolder)
{
    return KTGF::MakePath(nrdata::record::RecordsFolderOf(dataFolder), kNoteName);
}

// A note taken while its folder could not be written (a read-only disk at start-up) goes as soon as
// it can: the next start must not offer its admissions again.
constexpr UINT kRemoveNoteEveryMs = 2000;
CString s_noteToRemove;
UINT_PTR s_removeTimer = 0;

void OnRemoveNoteTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (!KTGF::DeleteFileA(s_noteToRemove, FALSE) && KTGF::IsFile(s_noteToRemove))
        return;
    s_noteToRemove.Empty();
    ::KillTimer(nullptr, s_removeTimer);
    s_removeTimer = 0;
}

// ---- made again ----------------------------------------------------------------------------------

struct Offered
{
    std::vector<KeptAdmission> waiting;
    NyraClientManager* manager{nullptr};
    UINT_PTR timer{0};
    // Why admissions were not made again, to be told on the screen (the nurse answered Yes to
    // them), and whether that box is open.
    std::vector<CString> refusals;
    bool telling{false};
};

Offered& TheOffered()
{
    static Offered offered;
    return offered;
}

constexpr UINT kLookEveryMs = 1000;

void OnLookTimer(HWND, UINT, UINT_PTR, DWORD) { AdmitOfferedAgainNow(); }

// The id as a monitor names it back: the patient packet holds the first 20 bytes.
CString AsNamedByMonitor(const CString& id)
{
    PKPatient_v110 packet;
    packet.SetPatientId(id);
    return packet.GetPatientId();
}

// The patient's record as the admission dialog admits her: from the database, or, when the
// database cannot be read now, the id and names the note kept. Null when the database says she
// is no longer there.
std::optional<TBLPatient> PatientToAdmit(const KeptAdmission& admission)
{
    if (!g_Database.IsConnected())
        ConnectDatabase(g_Database, DataFolder(), false);
    TBLPatient patient(&g_Database);
    patient.SetShowErrors(0);
    patient.P_ID = admission.patient.P_ID;
    const int found = g_Database.IsConnected() ? patient.Get() : -1;
    if (found == 1)
        return patient;
    if (found == 0)
        return std::nullopt;
    TBLPatient kept;
    static_cast<TBLPatientRow&>(kept) = admission.patient;
    return kept;
}

// What became of a waiting admission at this look.
enum class Look
{
    Wait,   // no bed of its number has named its patient yet
    Done,   // made, or dropped (`refusal` then says why, for the screen)
    Record, // made, and the bed is to be recorded again
};

// How the screen names a kept admission's patient: her names and id as the note kept them.
CString PatientOf(const KeptAdmission& admission)
{
    return PatientText(admission.patient);
}

CString BedText(int bed)
{
    CString text;
    text.Format("%d", bed);
    return text;
}

Look AdmitIfTheirMonitorCame(NyraClientManager& manager, const KeptAdmission& admission, CString& refusal)
{
    NyraClientInfo* bed = nullptr;
    for (int i = 0; i < manager.GetClientCount() && bed == nullptr; ++i) {
        NyraClientInfo* client = manager.GetClient(i);
        if (client != nullptr && !client->IsDemo() && client->GetMonitorPacket().GetMonitorNumber() == admission.bed)
            bed = client;
    }
    if (bed == nullptr || bed->IsAdmitted())
        return bed != nullptr ? Look::Done : Look::Wait; // an admission made by hand meanwhile stands
    const CString named = bed->GetPatientPacket().GetPatientId();
    if (named.IsEmpty())
        return Look::Wait; // the monitor has not named its patient yet
    const CString id = admission.patient.P_ID;
    if (named != AsNamedByMonitor(id)) {
        RunLog.Log(kLogOtherPatient, admission.bed, static_cast<LPCTSTR>(named), static_cast<LPCTSTR>(id));
        refusal = FormatText(IDS_NOT_ADMITTED_AGAIN_OTHER_PATIENT, {PatientOf(admission), BedText(admission.bed), named});
        return Look::Done;
    }
    if (manager.CheckAdmitInfoInUse(id)) {
        RunLog.Log(kLogInOtherBed, admission.bed, static_cast<LPCTSTR>(id));
        refusal = FormatText(IDS_NOT_ADMITTED_AGAIN_OTHER_BED, {PatientOf(admission), BedText(admission.bed)});
        return Look::Done;
    }
    std::optional<TBLPatient> patient = PatientToAdmit(admission);
    if (!patient) {
        RunLog.Log(kLogNotInDatabase, admission.bed, static_cast<LPCTSTR>(id));
        refusal = FormatText(IDS_NOT_ADMITTED_AGAIN_NOT_IN_DATABASE,
                             {PatientOf(admission), BedText(admission.bed), g_Database.GetDataSource()});
        return Look::Done;
    }
    bed->Admit(*patient);
    // As the admission dialog does: the station takes the admission itself on a link that is up.
    if (bed->IsConnected())
        bed::AcknowledgeLocally(*bed, PK_TYPE_PATIENT);
    bed->m_strDoctorID = admission.doctor;
    bed->m_strNurseID = admission.nurse;
    RunLog.Log(kLogAdmittedAgain, admission.bed, static_cast<LPCTSTR>(id));
    return admission.recording && bed->IsAdmitted() ? Look::Record : Look::Done;
}

// The bed of monitor number `number` now; null when none (it went while a box was open).
NyraClientInfo* BedNumbered(NyraClientManager& manager, int number)
{
    for (int i = 0; i < manager.GetClientCount(); ++i) {
        NyraClientInfo* client = manager.GetClient(i);
        if (client != nullptr && !client->IsDemo() && client->GetMonitorPacket().GetMonitorNumber() == number)
            return client;
    }
    return nullptr;
}

// Tells the admissions that were not made again, in one box (and those that come while it is open
// in one after it).
void TellRefusals(Offered& offered)
{
    if (offered.telling)
        return;
    offered.telling = true;
    while (!offered.refusals.empty()) {
        CString text;
        for (const CString& refusal : offered.refusals)
            text += refusal + "\n\n";
        offered.refusals.clear();
        StationMessageBox(text + LoadText(IDS_ADMIT_BY_HAND), MB_OK | MB_ICONWARNING);
    }
    offered.telling = false;
}

} // namespace

CString AdmissionsText(const std::vector<KeptAdmission>& admissions)
{
    CString text;
    for (const KeptAdmission& admission : admissions) {
        CString one;
        one.Format("bed %d: %s%s", admission.bed, static_cast<LPCTSTR>(admission.patient.P_ID),
                   admission.recording ? " (recording)" : "");
        text += (text.IsEmpty() ? "" : ", ") + one;
    }
    return text;
}

std::vector<KeptAdmission> AdmissionsOf(NyraClientManager& manager)
{
    std::vector<KeptAdmission> admissions;
    for (int i = 0; i < manager.GetClientCount(); ++i) {
        NyraClientInfo* client = manager.GetClient(i);
        if (client == nullptr || client->IsDemo() || !client->IsAdmitted())
            continue;
        KeptAdmission admission;
        admission.bed = client->GetMonitorPacket().GetMonitorNumber();
        admission.patient = client->CopyAdmittedPatient();
        admission.doctor = client->m_strDoctorID;
        admission.nurse = client->m_strNurseID;
        admission.recording = client->IsRecording() != 0;
        admissions.push_back(admission);
    }
    return admissions;
}

bool KeepAdmissions(const std::vector<KeptAdmission>& admissions, LPCTSTR dataFolder)
{
    if (admissions.empty())
        return true;
    std::string text;
    for (const KeptAdmission& a : admissions)
        text += std::to_string(a.bed) + "\t" + (a.recording ? "1" : "0") + "\t" + Escape(a.patient.P_ID) + "\t" +
                Escape(a.patient.P_FIRST_NAME) + "\t" + Escape(a.patient.P_LAST_NAME) + "\t" + Escape(a.doctor) +
                "\t" + Escape(a.nurse) + "\n";
    const CString folder = nrdata::record::RecordsFolderOf(dataFolder);
    const bool kept =
        KTGF::CreateDir(folder) == 0 && ktutilex::ReplaceFileContents(NotePath(dataFolder).GetString(), text);
    if (kept)
        RunLog.Log(kLogKept, static_cast<LPCTSTR>(AdmissionsText(admissions)));
    else
        RunLog.Log(kLogNotKept, static_cast<LPCTSTR>(NotePath(dataFolder)), static_cast<LPCTSTR>(AdmissionsText(admissions)));
    return kept;
}

std::vector<KeptAdmission> TakeKeptAdmissions(LPCTSTR dataFolder)
{
    std::vector<KeptAdmission> admissions;
    const CString path = NotePath(dataFolder);
    std::string text;
    if (!platform::ReadWholeFile(path.GetString(), text))
        return admissions;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() != 7)
            continue;
        KeptAdmission admission;
        admission.bed = std::atoi(fields[0].c_str());
        admission.recording = fields[1] == "1";
        admission.patient.P_ID = Unescape(fields[2]);
        admission.patient.P_FIRST_NAME = Unescape(fields[3]);
        admission.patient.P_LAST_NAME = Unescape(fields[4]);
        admission.doctor = Unescape(fields[5]);
        admission.nurse = Unescape(fields[6]);
        if (admission.bed > 0 && !admission.patient.P_ID.IsEmpty())
            admissions.push_back(admission);
    }
    if (!KTGF::DeleteFileA(path, FALSE) && KTGF::IsFile(path)) {
        s_noteToRemove = path;
        if (s_removeTimer == 0)
            s_removeTimer = ::SetTimer(nullptr, 0, kRemoveNoteEveryMs, &OnRemoveNoteTimer);
    }
    return admissions;
}

void AdmitAgainWhenTheirMonitorsCome(std::vector<KeptAdmission> admissions, NyraClientManager& manager)
{
    WARD_CHECK_UI_THREAD();
    Offered& offered = TheOffered();
    offered.manager = &manager;
    offered.waiting.insert(offered.waiting.end(), admissions.begin(), admissions.end());
    if (AdmitOfferedAgainNow() > 0 && offered.timer == 0)
        offered.timer = ::SetTimer(nullptr, 0, kLookEveryMs, &OnLookTimer);
}

std::size_t AdmitOfferedAgainNow()
{
    WARD_CHECK_UI_THREAD();
    Offered& offered = TheOffered();
    std::vector<int> toRecord;
    if (offered.manager != nullptr) {
        // Taken out first: an admission sends the monitor its patient and may pump messages.
        std::vector<KeptAdmission> looked = std::move(offered.waiting);
        offered.waiting.clear();
        for (const KeptAdmission& admission : looked) {
            CString refusal;
            const Look look = AdmitIfTheirMonitorCame(*offered.manager, admission, refusal);
            if (look == Look::Wait)
                offered.waiting.push_back(admission);
            else if (look == Look::Record)
                toRecord.push_back(admission.bed);
            if (!refusal.IsEmpty())
                offered.refusals.push_back(refusal);
        }
    }
    if (offered.waiting.empty() && offered.timer != 0) {
        ::KillTimer(nullptr, offered.timer);
        offered.timer = 0;
    }
    const std::size_t waiting = offered.waiting.size();
    // Every bed of this look is admitted before any recording starts: a start may show a box, and
    // no admission waits behind it. A bed is looked up again for each, since a box pumps.
    NyraClientManager* manager = offered.manager;
    for (const int number : toRecord)
        if (NyraClientInfo* bed = manager != nullptr ? BedNumbered(*manager, number) : nullptr;
            bed != nullptr && bed->IsAdmitted())
            bed->SendMsgToParent(CLIENT_NOTIFY_COMMAND, NYRACMD_RECORD_START);
    TellRefusals(offered);
    return waiting;
}

void ForgetOfferedAdmissions()
{
    Offered& offered = TheOffered();
    offered.waiting.clear();
    offered.refusals.clear();
    offered.manager = nullptr;
    if (offered.timer != 0)
        ::KillTimer(nullptr, offered.timer);
    offered.timer = 0;
}

} // namespace tarvic

namespace tarvic {

void KeepAdmissionsAtTheEnd(NyraClientManager& manager, LPCTSTR dataFolder)
{
    std::vector<KeptAdmission> waiting = std::move(TheOffered().waiting);
    ForgetOfferedAdmissions();
    if (!EndsUnchosen())
        return;
    std::vector<KeptAdmission> kept = AdmissionsOf(manager);
    for (const KeptAdmission& offered : waiting)
        if (std::none_of(kept.begin(), kept.end(), [&](const KeptAdmission& a) { return a.bed == offered.bed; }))
            kept.push_back(offered);
    KeepAdmissions(kept, dataFolder);
}

} // namespace tarvic
