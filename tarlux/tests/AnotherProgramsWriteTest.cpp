// The review station while another program writes the database (python3's sqlite3 holding the
// write lock on the file, as a backup or a long maintenance run does), used the user's way:
// clicks and keys through the host's input path.
//
// - A comment saved meanwhile, the study's or the patient's: the station says that nothing was
//   saved and why, the typed text and the edit mode stay, and Save stores it once the other
//   program is done (read back from the file).
// - Studies deleted meanwhile: the station says in words that the database is in use and to
//   try again; nothing is lost (rows, recordings and list items stay), and the same delete goes
//   through once the other program is done.
#include "support/ReviewStation.h"

#include "tarlux/app/ReviewDatabase.h"
#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/study/StudyRecording.h"

#include "ktutil/KTGF.h"
#include "ktutilex/KTAdo.h"
#include "nrdata/config/NyraConfig.h"
#include "nrdata/record/RecordFilePath.h"
#include "platform/host/null/NullHost.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/NotifyParent.h"
#include "testkit/OtherProgramsLock.h"
#include "testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace reviewtest;
using platform::host::NullHost;

namespace {

const COleDateTime kOlder(2024, 3, 5, 8, 0, 0);
const COleDateTime kNewer(2024, 3, 6, 9, 30, 0);
constexpr char kTyped[] = "late decels; Dr's note";

class AnotherProgramsWrite : public testing::Test
{
protected:
    AnotherProgramsWrite()
    {
        KTAdo& db = tarlux::ReviewDatabase();
        AddPatient(db, "P_1", "Siobhan", "O'Brien");
        for (const COleDateTime& start : { kOlder, kNewer }) {
            AddStudy(db, "P_1", start, 60);
            RecordingContents contents;
            contents.start = start;
            contents.records = MakeRecords(60, [](PKParam_v110& p, unsigned int) { p.SetFHR1(0, 140); });
            WriteRecording(RecordingOf(start), contents);
        }
        tarlux::CReviewContext::GetInstance()->SelectPatient("P_1");
        tarlux::CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kOlder));
        ReviewStation::Pump();
        m_file.ConnectDB(m_folders.DatabasePath(), tarlux::kDatabasePassword);
    }

    static CString RecordingOf(const COleDateTime& start)
    {
        return tarlux::StudyRecordingPath("P_1", StudyIdOf(start));
    }
    // The first column of the first row of `sql`, read from the file past the station ("<none>"
    // without a row).
    std::string FromFile(const CString& sql)
    {
        std::string text = "<none>";
        if (m_file.OpenRecordset(sql, adOpenUnspecified, adLockUnspecified) && !m_file.IsEOF()) {
            CString value;
            m_file.GetFieldValue(0L, value);
            text = value.str();
        }
        m_file.CloseRecordset();
        return text;
    }
    std::string StudyRow(const COleDateTime& start)
    {
        return FromFile("SELECT S_STUDY_ID FROM TBLStudy WHERE S_ID='P_1' AND S_STUDY_ID='" +
                        StudyIdOf(start) + "'");
    }
    static void Click(CWnd& dialog, int id)
    {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        testkit::ClickPumped(rect.CenterPoint());
    }
    static CString Text(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    void Picture(const std::string& name)
    {
        testkit::SaveForReview(testkit::Capture(m_station.Frame()->GetSafeHwnd()), name);
    }

    ReviewFolders m_folders;
    ReviewStation m_station;
    testkit::ScriptedDialogs m_dialogs;
    KTAdo m_file;
};

TEST_F(AnotherProgramsWrite, ACommentSavedMeanwhileIsToldKeptInTheBoxAndSavedOnceTheLockIsGone)
{
    struct Case
    {
        const char* name;
        std::function<CWnd&()> dialog;
        std::function<bool()> editing;
        CString storedComment; // the query of the comment in the file
    } cases[] = {
        { "study", [&]() -> CWnd& { return m_station.View()->GetStudyInfo(); },
          [&] { return m_station.View()->GetStudyInfo().GetEditMode() == 1; },
          "SELECT S_COMMENT FROM TBLStudy WHERE S_ID='P_1' AND S_STUDY_ID='" + StudyIdOf(kOlder) + "'" },
        { "patient", [&]() -> CWnd& { return m_station.View()->GetPatientInfo(); },
          [&] { return m_station.View()->GetPatientInfo().IsEditing(); },
          "SELECT P_COMMENT FROM TBLPatient WHERE P_ID='P_1'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd& dialog = c.dialog();
        Click(dialog, tarlux::IDC_STUDY_EDIT); // Edit: the two dialogs share the ids
        ASSERT_TRUE(c.editing());
        Click(dialog, tarlux::IDC_STUDY_COMMENT);
        NullHost::TypeText(kTyped);
        ReviewStation::Pump();
        ASSERT_EQ(Text(dialog, tarlux::IDC_STUDY_COMMENT), kTyped);

        testkit::OtherProgramsLock lock(m_folders.DatabasePath().str(), "write");
        ASSERT_TRUE(lock.WaitHeld());
        Click(dialog, tarlux::IDC_STUDY_EDIT); // Save
        const auto boxes = m_dialogs.Boxes();
        ASSERT_EQ(boxes.size(), 1u) << "the refused save was not told";
        EXPECT_EQ(boxes[0].text, "Another program is using the database, so nothing was saved.\n"
                                 "What you entered is kept: please press Save again in a moment.");
        EXPECT_EQ(boxes[0].caption, "TarluxII");
        EXPECT_EQ(boxes[0].Icon(), UINT(MB_ICONWARNING));
        EXPECT_TRUE(c.editing());
        EXPECT_EQ(Text(dialog, tarlux::IDC_STUDY_EDIT), "Save");
        EXPECT_EQ(Text(dialog, tarlux::IDC_STUDY_COMMENT), kTyped);
        EXPECT_EQ(FromFile(c.storedComment), "");
        Picture(std::string("tarlux_AnotherProgramsWrite_CommentKept_") + c.name);

        lock.Release();
        Click(dialog, tarlux::IDC_STUDY_EDIT); // Save again
        EXPECT_TRUE(m_dialogs.Boxes().empty());
        EXPECT_FALSE(c.editing());
        EXPECT_EQ(Text(dialog, tarlux::IDC_STUDY_COMMENT), kTyped);
        EXPECT_EQ(FromFile(c.storedComment), kTyped);
    }
}

TEST_F(AnotherProgramsWrite, StudiesDeletedMeanwhileAreToldInWordsKeptWholeAndDeletedOnceTheLockIsGone)
{
    CListCtrl& history = m_station.View()->GetPatientInfo().GetHistory();
    ASSERT_EQ(history.GetItemCount(), 2);
    // Both studies chosen: a click on the first row, a Ctrl-click on the second.
    const auto rowPoint = [&](int row) {
        CRect item;
        EXPECT_TRUE(history.GetItemRect(row, &item, LVIR_BOUNDS));
        return testkit::ScreenPoint(history.GetSafeHwnd(), item.left + 10, item.CenterPoint().y);
    };
    testkit::ClickPumped(rowPoint(0));
    testkit::ClickWithKeys(rowPoint(1), { VK_CONTROL });
    ASSERT_EQ(history.GetSelectedCount(), 2u);

    testkit::OtherProgramsLock lock(m_folders.DatabasePath().str(), "write");
    ASSERT_TRUE(lock.WaitHeld());
    m_dialogs.AnswerBoxes({ IDYES });
    NullHost::PressKey(VK_DELETE);
    ReviewStation::Pump();
    const auto boxes = m_dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 2u); // the question, then the one refusal
    EXPECT_EQ(boxes[0].text, "Do you want to delete selected History Files(counts: 2)?");
    EXPECT_EQ(boxes[1].text, "The studies left in the list were not deleted; their recordings are kept.\n\n"
                             "The database is in use by another program:\n" +
                                 m_folders.DatabasePath() + "\n\nPlease try again in a moment.");
    EXPECT_EQ(boxes[1].Icon(), UINT(MB_ICONWARNING));
    for (const COleDateTime& start : { kOlder, kNewer }) {
        EXPECT_EQ(StudyRow(start), StudyIdOf(start).str());
        EXPECT_TRUE(KTGF::IsFile(RecordingOf(start)));
    }
    EXPECT_EQ(history.GetItemCount(), 2);
    Picture("tarlux_AnotherProgramsWrite_StudiesKept");

    lock.Release();
    m_dialogs.AnswerBoxes({ IDYES });
    NullHost::PressKey(VK_DELETE);
    ReviewStation::Pump();
    EXPECT_EQ(m_dialogs.BoxTexts().size(), 1u) << "only the question";
    for (const COleDateTime& start : { kOlder, kNewer }) {
        EXPECT_EQ(StudyRow(start), "<none>");
        EXPECT_FALSE(KTGF::IsFile(RecordingOf(start)));
    }
    EXPECT_EQ(history.GetItemCount(), 0);
}

} // namespace
