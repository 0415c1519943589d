// Comments typed in the review station, the patient's and the study's, in every script: the edit
// takes no more than the database keeps, so a comment typed longer keeps its first 255
// characters, and what the edit shows is what the row read back from the database file holds,
// nothing cut with "...".
#include "support/ReviewStation.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"
#include "tarlux/study/StudyRecording.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/table/TBLPatient.h"
#include "nrdata/table/TBLStudy.h"
#include "platform/host/null/NullHost.h"
#include "testkit/ControlParent.h"
#include "testkit/DatabaseRows.h"
#include "testkit/ScriptLetters.h"
#include "testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace reviewtest;
using platform::host::NullHost;

namespace {

const COleDateTime kStart(2024, 3, 5, 8, 0, 0);

class TypedComments : public testing::Test
{
protected:
    TypedComments()
    {
        KTAdo& db = tarlux::ReviewDatabase();
        AddPatient(db, "P_1", "Siobhan", "O'Brien");
        AddStudy(db, "P_1", kStart, 60);
        RecordingContents contents;
        contents.start = kStart;
        contents.records = MakeRecords(60, [](PKParam_v110& p, unsigned int) { p.SetFHR1(0, 140); });
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kStart)), contents);
        tarlux::CReviewContext::GetInstance()->SelectPatient("P_1");
        tarlux::CReviewContext::GetInstance()->SelectStudy(StudyIdOf(kStart));
        ReviewStation::Pump();
    }

    static void Click(CWnd& dialog, int id)
    {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        testkit::ClickPumped(rect.CenterPoint());
    }
    static std::string Text(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.str();
    }

    ReviewFolders m_folders;
    ReviewStation m_station;
    testkit::ScriptedDialogs m_dialogs;
};

TEST_F(TypedComments, ACommentTypedLongerThanTheDatabaseKeepsIsKeptAsFarAsTheEditTookIt)
{
    struct Case
    {
        const char* name;
        std::function<CWnd&()> dialog;
        int width; // what the column keeps
        std::string storedComment; // the query of the comment in the file
    } cases[] = {
        { "study", [&]() -> CWnd& { return m_station.View()->GetStudyInfo(); }, TBLStudyRow::kCommentWidth,
          "SELECT S_COMMENT FROM TBLStudy WHERE S_ID='P_1'" },
        { "patient", [&]() -> CWnd& { return m_station.View()->GetPatientInfo(); }, TBLPatientRow::kCommentWidth,
          "SELECT P_COMMENT FROM TBLPatient WHERE P_ID='P_1'" },
    };
    for (const testkit::Script& script : testkit::Scripts()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(script.name) + ", " + c.name);
            CWnd& dialog = c.dialog();
            Click(dialog, tarlux::IDC_STUDY_EDIT); // Edit: the two dialogs share the ids
            Click(dialog, tarlux::IDC_STUDY_COMMENT);
            NullHost::TypeText(testkit::LettersOf(script, 290));
            ReviewStation::Pump();
            const std::string kept = testkit::LettersOf(script, c.width);
            EXPECT_EQ(Text(dialog, tarlux::IDC_STUDY_COMMENT), kept);
            Click(dialog, tarlux::IDC_STUDY_EDIT); // Save
            EXPECT_EQ(m_dialogs.BoxTexts(), std::vector<std::string>());
            EXPECT_EQ(Text(dialog, tarlux::IDC_STUDY_COMMENT), kept);
            EXPECT_EQ(testkit::DatabaseRows(m_folders.DatabasePath().str(), c.storedComment),
                      std::optional<std::vector<std::string>>({ kept }));
            // The next comment replaces this one.
            Click(dialog, tarlux::IDC_STUDY_EDIT);
            Click(dialog, tarlux::IDC_STUDY_COMMENT);
            NullHost::PressKeyWith('A', { VK_CONTROL });
            NullHost::PressKey(VK_DELETE);
            Click(dialog, tarlux::IDC_STUDY_EDIT);
        }
    }
}

} // namespace
