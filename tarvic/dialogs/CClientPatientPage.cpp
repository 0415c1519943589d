// The patient settings page.
#include "tarvic/dialogs/CClientPatientPage.h"

#include "tarvic/app/StationGlobals.h"
#include "tarvic/dialogs/BedDialogControls.h"
#include "tarvic/dialogs/UserPickers.h"
#include "tarvic/res/BedDialogIds.h"

#include "nrdata/table/TBLUser.h"
#include "nyraclient/client/NyraClientInfo.h"

#include "platform/msg/MessageMap.h"
#include "platform/ui/controls/Edit.h"

namespace tarvic::bed {
namespace {

// Ids of the three edit boxes that show the patient's id and names, and of the two texts that show
// the height and weight units.
constexpr int IDC_PATIENT_ID = 1046;
constexpr int IDC_LAST_NAME = 1039;
constexpr int IDC_FIRST_NAME = 1048;
constexpr int IDC_HEIGHT_UNIT = 1497;
constexpr int IDC_WEIGHT_UNIT = 1496;
// The most characters each of the id and name edit boxes takes; OnInitDialog sets it with
// EM_LIMITTEXT.
constexpr int kNameLimit = 10;

// Each entry pairs a control id with a string id; OnInitDialog hands the whole table to
// SetLabelTexts.
constexpr LabelText kLabels[] = {
    {IDC_HEADING, IDS_PATIENT_HEADING, false}, {1271, IDS_PATIENT_INFORMATION, false},
    {1498, IDS_ID, true},                      {1252, IDS_LAST_NAME, true},
    {1251, IDS_FIRST_NAME, true},              {1256, IDS_BIRTHDAY, true},
    {1263, IDS_AGE, true},                     {1257, IDS_HEIGHT, true},
    {1258, IDS_WEIGHT, true},                  {1272, IDS_USER_INFORMATION, false},
    {1264, IDS_DOCTOR, true},                  {1265, IDS_NURSE, true},
    {IDC_APPLY, IDS_APPLY, false},
};

// The birthday, age, height and weight controls, which OnInitDialog enables or disables together
// according to the client's protocol version.
constexpr int kMeasures[] = {CClientPatientPage::IDC_YEAR, CClientPatientPage::IDC_MONTH, CClientPatientPage::IDC_DAY,
                             CClientPatientPage::IDC_AGE, CClientPatientPage::IDC_HEIGHT, CClientPatientPage::IDC_WEIGHT};
// Always disabled by OnInitDialog, so the id, the names and Apply cannot be used on this page.
constexpr int kReadOnly[] = {IDC_PATIENT_ID, IDC_LAST_NAME, IDC_FIRST_NAME, IDC_APPLY};

// Unit value 2 shows inches and pounds; the packet holds centimetres and kilograms.
constexpr int kImperial = 2;
// Centimetres to inches and kilograms to pounds, used only when the configured unit is kImperial:
// 170 cm shows as about 66.93 and 60 kg as about 132.28.
constexpr double kInchPerCm = 0.393701;
constexpr double kPoundPerKg = 2.204667;

} // namespace

// Only forwards the template id, the client and the gone callback to CClientPage.
CClientPatientPage::CClientPatientPage(NyraClientInfo* pClient, ClientGone gone)
    : CClientPage(IDD_CLIENT_PATIENT, pClient, std::move(gone))
{
}

BOOL CClientPatientPage::OnInitDialog()
{
    // The base set-up runs first; the steps below then adjust the page's controls.
    CClientPage::OnInitDialog();
    EnableControls(*this, kReadOnly, FALSE);
    // Any protocol version text other than "1.0" enables the measure controls; exactly "1.0"
    // disables them.
    const BOOL measures = m_pClient->GetProtocolVerPacket().GetVersionToString() != "1.0";
    EnableControls(*this, kMeasures, measures);
    for (int id : {IDC_PATIENT_ID, IDC_LAST_NAME, IDC_FIRST_NAME})
        SendDlgItemMessage(id, EM_LIMITTEXT, kNameLimit);
    SetLabelTexts(*this, kLabels);
    return TRUE;
}

// Only the edit boxes are exchanged, with height and weight as numbers in the shown units; the
// year, month, day and age lists are filled directly in Reload.
void CClientPatientPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PATIENT_ID, m_strPatientId);
    DDX_Text(pDX, IDC_LAST_NAME, m_strLastName);
    DDX_Text(pDX, IDC_FIRST_NAME, m_strFirstName);
    DDX_Text(pDX, IDC_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_WEIGHT, m_dWeight);
}

void CClientPatientPage::Reload()
{
    // Without an admitted patient the three texts are emptied, so nothing from an earlier patient
    // stays on the page.
    if (m_pClient->IsAdmitted()) {
        const TBLPatientRow& patient = m_pClient->GetAdmittedPatient();
        m_strPatientId = patient.P_ID;
        m_strLastName = patient.P_LAST_NAME;
        m_strFirstName = patient.P_FIRST_NAME;
    } else {
        m_strPatientId.Empty();
        m_strLastName.Empty();
        m_strFirstName.Empty();
    }
    // The birthday and age come from a copy of the client's filed packet, each list covering a
    // fixed range: years 1900 to 2050, months 1 to 12, days 1 to 31, ages 0 to 150.
    const PKPatient_v110 packet = m_pClient->CopyFiledPatientPacket();
    FillNumberList(*this, IDC_YEAR, 1900, 2050, packet.GetYear());
    FillNumberList(*this, IDC_MONTH, 1, 12, packet.GetMonth());
    FillNumberList(*this, IDC_DAY, 1, 31, packet.GetDay());
    FillNumberList(*this, IDC_AGE, 0, 150, packet.GetAge());

    const int heightUnit = g_Config.HeightUnit;
    const int weightUnit = g_Config.WeightUnit;
    // The packet's metric values are scaled only for unit 2; any other unit value keeps them as
    // they are, with a factor of 1.
    m_dHeight = packet.GetHeight() * (heightUnit == kImperial ? kInchPerCm : 1.0);
    m_dWeight = packet.GetWeight() * (weightUnit == kImperial ? kPoundPerKg : 1.0);
    SetDlgItemText(IDC_HEIGHT_UNIT, NRConstMap::GetHeightUnitText(heightUnit));
    SetDlgItemText(IDC_WEIGHT_UNIT, NRConstMap::GetWeightUnitText(weightUnit));
    // The doctor and nurse are held on the client as user ids; the page shows the names the
    // database gives for them.
    SetDlgItemText(IDC_DOCTOR, TBLUser::GetUserNameStringInDatabase(&g_Database, m_pClient->m_strDoctorID));
    SetDlgItemText(IDC_NURSE, TBLUser::GetUserNameStringInDatabase(&g_Database, m_pClient->m_strNurseID));
    // Must come last: it copies the members set above into the controls through DoDataExchange.
    UpdateData(FALSE);
}

void CClientPatientPage::OnSelectDoctor()
{
    // The picker starts from the current doctor id and gives no value when nothing is chosen; if
    // the client is reported gone while the picker was open, nothing is written to it.
    const std::optional<CString> chosen = PickDoctor(this, m_pClient->m_strDoctorID);
    if (!chosen || IsClientGone())
        return;
    // The choice goes straight onto the client object; nothing else on the page has to be stored
    // for it to hold.
    m_pClient->m_strDoctorID = *chosen;
    SetDlgItemText(IDC_DOCTOR, TBLUser::GetUserNameStringInDatabase(&g_Database, *chosen));
}

void CClientPatientPage::OnSelectNurse()
{
    // Works as OnSelectDoctor does, with the nurse id.
    const std::optional<CString> chosen = PickNurse(this, m_pClient->m_strNurseID);
    if (!chosen || IsClientGone())
        return;
    m_pClient->m_strNurseID = *chosen;
    SetDlgItemText(IDC_NURSE, TBLUser::GetUserNameStringInDatabase(&g_Database, *chosen));
}

const platform::MessageMap* CClientPatientPage::GetThisMessageMap()
{
    using namespace platform::msgmap;
    // Clicks on the doctor and nurse controls open the pickers; any other message goes on to
    // CClientPage's map.
    static constexpr platform::MessageMapEntry kEntries[] = {
        Command<&CClientPatientPage::OnSelectDoctor>(IDC_DOCTOR),
        Command<&CClientPatientPage::OnSelectNurse>(IDC_NURSE),
    };
    static constexpr platform::MessageMap kMap{&CClientPage::GetThisMessageMap, kEntries};
    return &kMap;
}

} // namespace tarvic::bed
