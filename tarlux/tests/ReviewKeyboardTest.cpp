// The review station's lists by keyboard: Enter on a row of the patient list opens that patient
// and Enter on a study of her history opens that study, as a double-click does.
#include "support/ReviewStation.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/study/StudyRecording.h"

#include "ktutilex/KTAdo.h"
#include "platform/host/null/NullHost.h"
#include "testkit/ControlParent.h"

#include <gtest/gtest.h>

using namespace reviewtest;
using platform::host::NullHost;
using tarlux::CReviewContext;

namespace {

const COleDateTime kFirst(2024, 3, 5, 8, 0, 0);
const COleDateTime kSecond(2024, 3, 6, 9, 30, 0);

class ReviewKeyboard : public testing::Test
{
protected:
    ReviewKeyboard()
    {
        KTAdo& db = tarlux::ReviewDatabase();
        AddPatient(db, "P_1", "Siobhan", "Adams");
        AddPatient(db, "P_2", "Mina", "Berg");
        AddStudy(db, "P_1", kFirst, 3725);
        AddStudy(db, "P_1", kSecond, 60);
        RecordingContents contents;
        contents.start = kFirst;
        contents.records = MakeRecords(3725, [](PKParam_v110& p, unsigned int) { p.SetFHR1(0, 140); });
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kFirst)), contents);
        contents.start = kSecond;
        contents.records.resize(60);
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kSecond)), contents);
        // The patients came after the list was filled at start-up: Search lists them.
        CRect search;
        m_station.View()->GetPatientList().GetDlgItem(tarlux::IDC_PLIST_SEARCH)->GetWindowRect(&search);
        testkit::ClickPumped(search.CenterPoint());
    }

    CListCtrl& Patients() { return m_station.View()->GetPatientList().GetList(); }
    CListCtrl& History() { return m_station.View()->GetPatientInfo().GetHistory(); }

    // What the nurse reads: the patient's id in the patient information, the start of the study
    // in the study information.
    CString ShownPatient() { return Field(m_station.View()->GetPatientInfo(), tarlux::IDC_PINFO_ID); }
    CString ShownStudyStart() { return Field(m_station.View()->GetStudyInfo(), tarlux::IDC_STUDY_START); }
    static CString Field(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text;
    }

    static int RowOf(CListCtrl& list, int column, const CString& text)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, column) == text)
                return i;
        return -1;
    }
    // One click on the row: it is selected and has the focus, nothing is opened yet.
    static void ClickRow(CListCtrl& list, int row)
    {
        ASSERT_GE(row, 0);
        CRect rect;
        ASSERT_TRUE(list.GetItemRect(row, &rect, LVIR_BOUNDS));
        testkit::ClickPumped(testkit::ScreenPoint(list.m_hWnd, rect.left + 10, rect.CenterPoint().y));
    }
    static void Press(int key)
    {
        NullHost::PressKey(key);
        ReviewStation::Pump();
    }

    ReviewFolders m_folders;
    ReviewStation m_station;
};

TEST_F(ReviewKeyboard, EnterOnAPatientRowOpensThatPatient)
{
    ClickRow(Patients(), RowOf(Patients(), 0, "P_2"));
    EXPECT_EQ(ShownPatient(), "") << "one click opens nobody";
    Press(VK_RETURN);
    EXPECT_EQ(ShownPatient(), "P_2");
    EXPECT_EQ(::GetFocus(), Patients().m_hWnd);

    // The arrow to the row above, then Enter: the other patient.
    Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_EQ(ShownPatient(), "P_1");
    EXPECT_EQ(History().GetItemCount(), 2);
}

TEST_F(ReviewKeyboard, EnterOnAStudyInTheHistoryOpensThatStudy)
{
    ClickRow(Patients(), RowOf(Patients(), 0, "P_1"));
    Press(VK_RETURN);
    ASSERT_EQ(History().GetItemCount(), 2);

    ClickRow(History(), RowOf(History(), 0, StudyIdOf(kFirst)));
    EXPECT_EQ(ShownStudyStart(), "");
    Press(VK_RETURN);
    EXPECT_EQ(ShownStudyStart(), "2024-03-05 08:00:00");

    // The newest study stands first, above the older one.
    Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_EQ(ShownStudyStart(), "2024-03-06 09:30:00");
    EXPECT_EQ(::GetFocus(), History().m_hWnd);
}

} // namespace
