// Patients and users: adding, editing, searching and deleting them through the station's record
// dialogs, with quotes and hostile texts in ids and names, heights and weights in inches and
// pounds, dates left empty, deletes that take studies and recordings along (but never a
// patient admitted on a bed), and a database that refuses a delete. Also the dialogs' pictures.
#include "support/StationFixture.h"

#include "tarvic/dialogs/BedDialogControls.h"
#include "tarvic/dialogs/CAddPatientDlg.h"
#include "tarvic/dialogs/CAddUserDlg.h"
#include "tarvic/dialogs/CClientPatientPage.h"
#include "tarvic/dialogs/CManagerListDlg.h"
#include "tarvic/dialogs/CPatientManagerDlg.h"
#include "tarvic/dialogs/CUserManagerDlg.h"
#include "tarvic/dialogs/UserLists.h"
#include "tarvic/dialogs/UserPickers.h"
#include "tarvic/res/TarvicResourceIds.h"
#include "tarvic/res/UserDialogIds.h"

#include "nrdata/record/RecordFilePath.h"
#include "nrdata/table/TBLUser.h"
#include "nrdata/tests/support/StoredPassword.h"

#include "ktutil/KTGF.h"

#include "platform/gdi/TextRecorder.h"
#include "platform/host/null/NullHost.h"
#include "platform/ui/controls/Clipboard.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimeCtrl.h"
#include "platform/ui/controls/Edit.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/ModalDriver.h"
#include "testkit/Pump.h"
#include "testkit/DatabaseRows.h"
#include "testkit/ScriptLetters.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TextLayout.h"

#include <gtest/gtest.h>

#include <chrono>

#include <fstream>
#include <optional>
#include <set>
#include <string>

using namespace stationtest;
using namespace tarvic::records;
using platform::host::NullHost;

namespace {

// Every test reads this instant as the station's clock (set in SetUp), so registration and edit
// dates written by the dialogs can be compared exactly and shown dates are fixed.
const COleDateTime kNow(2026, 3, 20, 14, 30, 0);
// Stands for a date left empty: the helper stores it in birthday, LMP and EDC, and the dates test
// expects the add dialog to store it for untouched pickers and to show no date when it reads it
// back.
const COleDateTime kNoDate(1000, 1, 1, 0, 0, 0);

// Each test gets a running station with a pinned clock and fresh scripted boxes; the static
// helpers write and read rows straight through g_Database, past the dialogs, so a test can lay out
// rows that the dialogs then list, edit or delete.
class Records : public StationTest
{
protected:
    // The station starts first, since the database, view and clock setter belong to it; the boxes
    // are reset last, so what a test reads from them starts after the start-up.
    void SetUp() override
    {
        StartStation();
        tarvic::SetStationClock([] { return kNow; });
        boxes.Reset();
    }

    // Writes a user row directly, with fixed password text and dates. Because the ASSERT_EQ sits
    // in a void helper, a failed Add ends only this helper, not the calling test, which then goes
    // on without the row.
    static void AddUser(const char* id, const char* name, long level)
    {
        TBLUser user(&g_Database);
        user.M_ID = id;
        user.M_NAME = name;
        user.M_PASSWORD = "pw";
        user.M_LEVEL = level;
        user.M_REG_DATE = COleDateTime(2026, 1, 2, 8, 0, 0);
        user.M_EDIT_DATE = user.M_REG_DATE;
        ASSERT_EQ(user.Add(), 1);
    }

    // Writes a patient row directly: the first name is always ANNA, which is why the manager shows
    // names such as "O'HARA ANNA"; birthday, LMP and EDC are left empty, and the edit date equals
    // the registration date.
    static void AddPatient(const char* id, const char* last, COleDateTime registered, const char* doctor = "",
                           double height = 170)
    {
        TBLPatient patient(&g_Database);
        patient.P_ID = id;
        patient.P_FIRST_NAME = "ANNA";
        patient.P_LAST_NAME = last;
        patient.P_REG_DATE = registered;
        patient.P_BIRTHDAY = kNoDate;
        patient.P_LMP = kNoDate;
        patient.P_EDC = kNoDate;
        patient.P_EDIT_DATE = registered;
        // Both -1, as the add dialog stores them when unset (checked for GR in
        // ANewPatientNeedsAnUnusedIdAndAName).
        patient.P_GR = -1;
        patient.P_PA = -1;
        // Stored in centimetres and kilograms: with the defaults 170 and 60, the inch and pound
        // test expects 66.9 and 132.3 on screen. The height parameter lets the sort test store 150
        // and 45.5, whose text order and number order differ.
        patient.P_HEIGHT = height;
        patient.P_WEIGHT = 60;
        patient.P_DOCTOR_ID = doctor;
        ASSERT_EQ(patient.Add(), 1);
    }

    // True only when Get finds exactly the row for this id (returns 1).
    static bool PatientExists(const char* id)
    {
        TBLPatient patient(&g_Database);
        patient.P_ID = id;
        return patient.Get() == 1;
    }

    static bool UserExists(const char* id)
    {
        TBLUser user(&g_Database);
        user.M_ID = id;
        return user.Get() == 1;
    }

    // Counts the rows of any table through a cursor on a TBLPatient object; the tests compare the
    // count that CursorOpen returns with 0, 1 or 3. The table name is joined into the SQL as it
    // stands, so callers pass fixed names only.
    static int Rows(const char* table)
    {
        TBLPatient any(&g_Database);
        const int rows = any.CursorOpen(CString("SELECT * FROM ") + table, adOpenUnspecified, adLockUnspecified);
        any.CursorClose();
        return rows;
    }

    // A study of the patient with a recording file of each extension given.
    static CString AddStudy(const char* patientId, int minute, std::initializer_list<const char*> extensions)
    {
        // A different minute per call gives each study of one patient its own start time. The
        // study id is read back after Add and returned, and the recording file names are derived
        // from it, so the tests address row and files by that id.
        TBLStudy study(&g_Database);
        study.S_ID = patientId;
        study.SetStartTime(COleDateTime(2026, 3, 1, 10, minute, 0), 1);
        study.S_EDIT_DATE = study.S_START_TIME;
        EXPECT_EQ(study.Add(), 1);
        for (const char* extension : extensions) {
            const CString path = RecordFile(patientId, study.S_STUDY_ID, extension);
            // The Records folder under the data folder in use is created before writing, because
            // an ofstream does not create missing folders and would leave no file.
            KTGF::CreateDir(nrdata::record::RecordsFolderOf(tarvic::DataFolder()));
            // One byte is enough: the delete tests only ask whether the file exists.
            std::ofstream(path.GetString()) << "x";
        }
        return study.S_STUDY_ID;
    }

    // Paths come from tarvic::DataFolder(), the folder in use, not from g_Config.DataPath; the
    // data path test changes the latter and still expects the file under the former to be deleted.
    static CString RecordFile(const char* patientId, const CString& studyId, const char* extension)
    {
        return nrdata::record::RecordFilePathOf(tarvic::DataFolder(), patientId, studyId, extension);
    }

    // True when ReadStudy finds the row for the patient and study id.
    static bool StudyExists(const char* patientId, const CString& studyId)
    {
        TBLStudy study;
        return ReadStudy(patientId, studyId, study);
    }

    // Builds a modeless dialog with the view as parent. `prepare` runs before Create, so whatever
    // it set (an id to edit, doctor or nurse mode, a client manager) is in place when the dialog
    // builds its controls. The unique_ptr owns the object; tests destroy the window themselves.
    template <class Dialog>
    std::unique_ptr<Dialog> Open(UINT templateId, std::function<void(Dialog&)> prepare = {})
    {
        auto dialog = std::make_unique<Dialog>(view);
        if (prepare)
            prepare(*dialog);
        EXPECT_TRUE(dialog->Create(templateId, view));
        return dialog;
    }

    // The control's current text, read by its id.
    static CString Text(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }

    // The first column of every row as a set, so that searches are compared without regard to list
    // order; equal ids fold into one.
    static std::set<std::string> Ids(CListCtrl& list)
    {
        std::set<std::string> ids;
        for (int i = 0; i < list.GetItemCount(); ++i)
            ids.insert(list.GetItemText(i, 0).GetString());
        return ids;
    }

    // Item -1 stands for every item, so the first call clears all selection and focus; then each
    // listed row is selected, and `focused` is selected and focused even when it is not among
    // `rows`.
    static void Select(CListCtrl& list, std::initializer_list<int> rows, int focused)
    {
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(focused, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // The first row whose first column equals the id, or -1 when there is none.
    static int RowOf(CListCtrl& list, const char* id)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == id)
                return i;
        return -1;
    }

    // True while the dialog's control with this id is enabled.
    static bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // Presses the picker button `id` of `dialog`; in the user list that opens, clicks the row of
    // `userId`, then OK.
    void PickUser(CWnd& dialog, int id, const char* userId)
    {
        // The press goes through the host as a user's would, so the button's own handler opens the
        // list. The release follows only after the timer window exists, because the handler runs
        // the list modally and would otherwise wait for ever.
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        const CPoint at = rect.CenterPoint();
        NullHost::MoveMouse(at.x, at.y);
        NullHost::MouseDown(at.x, at.y);
        testkit::Pump();
        bool picked = false;
        // A timer comes only when no input waits: the release below opens the list first.
        testkit::RecordingWnd driver;
        driver.CreateTop(CRect(0, 0, 10, 10), WS_POPUP);
        driver.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            // The list is found as the active window's permanent MFC object; until it is up the
            // cast gives null and the tick is passed on. `picked` makes the handler act on one
            // tick only.
            auto* users = dynamic_cast<CManagerListDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
            if (message != WM_TIMER || users == nullptr || picked)
                return false;
            picked = true;
            CListCtrl& list = users->List();
            CRect row;
            EXPECT_TRUE(list.GetItemRect(RowOf(list, userId), &row, LVIR_BOUNDS)) << userId;
            // Ten pixels into the row from its left edge, halfway down, converted to screen
            // coordinates: inside the first column of that row.
            testkit::ClickPumped(testkit::ScreenPoint(list.GetSafeHwnd(), row.left + 10, row.CenterPoint().y));
            // OK ends the list's modal loop, so control returns to the button's handler, which
            // then writes the chosen user into the dialog or page.
            ClickControl(*users, IDOK);
            return true;
        };
        // A one-millisecond timer, so that the first tick comes soon after the list has opened and
        // no input is waiting.
        driver.SetTimer(1, 1, nullptr);
        // The release clicks the button, whose list runs modally until the timer has picked.
        NullHost::MouseUp(at.x, at.y);
        testkit::Pump();
        // The driver window, and with it its timer, goes before the next pick creates a new one.
        driver.DestroyWindow();
        // False when the list never became the active window or no tick reached the handler.
        EXPECT_TRUE(picked) << userId;
    }

    // A press and release at the middle of the dialog's control.
    static void ClickControl(CWnd& dialog, int id)
    {
        // Presses and releases at the centre of the control's screen rectangle; the click lands on
        // whatever window is on top there, which is why tests show a dialog before clicking into
        // it.
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        testkit::ClickPumped(rect.CenterPoint());
    }

    // Answers message boxes from the queue given to AnswerBoxes; BoxTexts and Boxes hand back the
    // boxes shown since the last read, as the repeated counts in the tests depend on.
    testkit::ScriptedDialogs boxes;
};

// ---- users ------------------------------------------------------------------------------------------

TEST_F(Records, UsersAreAddedRefusedWhenDuplicatedAndEdited)
{
    // Add mode fills the registration date from the station clock, shown as year, month and day
    // with dashes.
    auto add = Open<CAddUserDlg>(IDD_ADD_USER);
    EXPECT_EQ(Text(*add, IDC_REG_DATE), "2026-03-20");
    // Blanks around id and name are stored trimmed; the repeat password differs from the first in
    // case only, and the first OnOK answers the question and is then refused with "Incorrect
    // password!", so the comparison keeps case.
    add->SetDlgItemText(IDC_ID, "  D-01 ");
    add->SetDlgItemText(IDC_USER_NAME, "  O'NEIL ");
    add->SetDlgItemText(IDC_PASSWORD, "Secret");
    add->SetDlgItemText(IDC_REPEAT_PASSWORD, "secret");
    tarvic::bed::SelectListValue(*add, IDC_LEVEL, kLevelDoctor);
    boxes.AnswerBoxes({IDYES});
    add->OnOK();
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to add this user?", "Incorrect password!"}));
    // With equal passwords the second OnOK shows only the question and writes the row.
    add->SetDlgItemText(IDC_REPEAT_PASSWORD, "Secret");
    boxes.AnswerBoxes({IDYES});
    add->OnOK();
    EXPECT_EQ(boxes.BoxTexts().size(), 1u);
    // Read back by the trimmed id; a Get that finds nothing would fail here.
    TBLUser stored(&g_Database);
    stored.M_ID = "D-01"; // trimmed
    ASSERT_EQ(stored.Get(), 1);
    EXPECT_EQ(stored.M_NAME, "O'NEIL"); // trimmed as the id is
    EXPECT_EQ(stored.M_LEVEL, kLevelDoctor);
    EXPECT_EQ(stored.M_REG_DATE, kNow);
    add->DestroyWindow();

    // The same id again, in other case: refused, nothing written.
    auto again = Open<CAddUserDlg>(IDD_ADD_USER);
    // Differs from the stored D-01 in case only and still counts as a duplicate: the question is
    // answered, the refusal follows and the table keeps its one row.
    again->SetDlgItemText(IDC_ID, "d-01");
    again->SetDlgItemText(IDC_USER_NAME, "OTHER");
    boxes.AnswerBoxes({IDYES});
    again->OnOK();
    EXPECT_EQ(boxes.BoxTexts(),
              (std::vector<std::string>{"Do you want to add this user?",
                                        "The input Id is Duplicated.\nPlease, Input the unique ID."}));
    EXPECT_EQ(Rows("TBLUser"), 1);
    // Ids are held to the width of the doctor and nurse columns.
    EXPECT_EQ(again->SendDlgItemMessage(IDC_ID, EM_GETLIMITTEXT), LRESULT(kUserIdLimit));
    again->DestroyWindow();

    // Editing: the id is read-only, the registration date stays, the edit date is now; a level
    // list without a selection keeps the stored level.
    tarvic::SetStationClock([] { return COleDateTime(2026, 4, 1, 9, 0, 0); });
    // An id set before Create turns the dialog into edit mode and loads that user.
    auto edit = Open<CAddUserDlg>(IDD_ADD_USER, [](CAddUserDlg& d) { d.SetUserId("D-01"); });
    EXPECT_FALSE(edit->IsAddMode());
    EXPECT_EQ(Text(*edit, IDC_USER_NAME), "O'NEIL");
    EXPECT_NE(edit->GetDlgItem(IDC_ID)->GetStyle() & ES_READONLY, 0u);
    edit->SetDlgItemText(IDC_USER_NAME, "O'NEILL  ");
    // WPARAM -1 clears the level list's selection; the saved user keeps the level it had.
    edit->SendDlgItemMessage(IDC_LEVEL, CB_SETCURSEL, WPARAM(-1));
    boxes.AnswerBoxes({IDYES});
    edit->OnOK();
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to modify this user?"}));
    // The same object is read again with the M_ID still set, so it now shows the edited row.
    ASSERT_EQ(stored.Get(), 1);
    EXPECT_EQ(stored.M_NAME, "O'NEILL");
    EXPECT_EQ(stored.M_LEVEL, kLevelDoctor);
    // The registration date stays the first clock's instant although the clock has moved; the edit
    // date takes the new one.
    EXPECT_EQ(stored.M_REG_DATE, kNow);
    EXPECT_EQ(stored.M_EDIT_DATE, COleDateTime(2026, 4, 1, 9, 0, 0));
    edit->DestroyWindow();
}

// Passwords through the add user dialog, typed the user's way: the file holds an Argon2id hash of
// each (two users with one password hold two hashes), never the password. A stored user opens
// with both password edits empty; a save without typing one keeps the stored password, also
// hashing one an older version stored as typed; one edit typed alone is refused; both typed
// change it.
TEST_F(Records, UserPasswordsAreStoredHashedAndKeptUnlessBothEditsAreTyped)
{
    // The database file, read past the station.
    const std::string database = KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName).str();
    // Reads the M_PASSWORD column from the database file with a separate helper, so what is
    // checked is what the file holds.
    const auto stored = [&](const char* id) { return nrdata_test::StoredPassword(database, id); };
    // Runs the dialog for `id` (empty: a new user) as the user manager does, modally; `act` works
    // in it once it is up. The dialog's result.
    const auto runDialog = [&](const char* id, const std::function<void(CAddUserDlg&)>& act) {
        // DoModal runs its own loop; the driver calls back from inside it. The first call on which
        // the dialog is active runs `act` once; on a later call a still-open dialog is cancelled
        // so that DoModal returns and the test goes on.
        CAddUserDlg dialog(view);
        dialog.SetUserId(id);
        testkit::ModalDriver driver;
        bool acted = false;
        driver.Start([&](int) {
            auto* shown = dynamic_cast<CAddUserDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
            if (shown == nullptr)
                return true;
            if (!acted) {
                acted = true;
                act(*shown);
                return true;
            }
            // Still open after what the user did: closed, so that the test goes on.
            ClickControl(*shown, IDCANCEL);
            return false;
        });
        // IDOK only when the save itself closed the dialog; a cancel by the driver returns another
        // result and fails the EXPECT at the caller.
        const INT_PTR result = dialog.DoModal();
        driver.Stop();
        return result;
    };
    // Clicks to focus the edit and types through the host, so the edit's own input handling and
    // length limit apply, unlike SetDlgItemText.
    const auto typeInto = [](CAddUserDlg& dialog, int edit, const char* text) {
        ClickControl(dialog, edit);
        NullHost::TypeText(text);
        testkit::Pump();
    };
    // One Yes is queued for the question that every save asks.
    const auto save = [&](CAddUserDlg& dialog) {
        boxes.AnswerBoxes({IDYES});
        ClickControl(dialog, IDOK);
    };

    // Two new users with one password; each stored value must verify against that password.
    for (const char* id : {"N-01", "N-02"}) {
        EXPECT_EQ(runDialog("", [&](CAddUserDlg& add) {
                      typeInto(add, IDC_ID, id);
                      typeInto(add, IDC_USER_NAME, "BERG");
                      typeInto(add, IDC_PASSWORD, "Pw-1");
                      typeInto(add, IDC_REPEAT_PASSWORD, "Pw-1");
                      save(add);
                  }),
                  IDOK)
            << id;
        EXPECT_TRUE(nrdata_test::IsStoredHashOf(stored(id), "Pw-1")) << id << ": " << stored(id);
    }
    // Equal passwords must not give equal stored texts.
    EXPECT_NE(stored("N-01"), stored("N-02"));
    EXPECT_EQ(boxes.BoxTexts(), std::vector<std::string>(2, "Do you want to add this user?"));
    // A row an older version wrote, the password as typed.
    ASSERT_TRUE(g_Database.ExecuteSQL("INSERT INTO TBLUser (M_ID, M_NAME, M_PASSWORD, M_LEVEL) "
                                      "VALUES ('OLD-1', 'LIND', 'plain-Pw', 1)"));

    // Opened and saved without typing a password: N-01 keeps its hash as it was, OLD-1's
    // password is hashed.
    const std::string kept = stored("N-01");
    // Each dialog opens with empty password edits and is saved untouched.
    for (const char* id : {"N-01", "OLD-1"}) {
        EXPECT_EQ(runDialog(id, [&](CAddUserDlg& edit) {
                      EXPECT_EQ(Text(edit, IDC_PASSWORD), "");
                      EXPECT_EQ(Text(edit, IDC_REPEAT_PASSWORD), "");
                      save(edit);
                  }),
                  IDOK)
            << id;
    }
    // The hash of N-01 is kept exactly as it was; only OLD-1's plain text was turned into a hash
    // of that same password.
    EXPECT_EQ(stored("N-01"), kept);
    EXPECT_TRUE(nrdata_test::IsStoredHashOf(stored("OLD-1"), "plain-Pw")) << stored("OLD-1");
    EXPECT_EQ(boxes.BoxTexts(), std::vector<std::string>(2, "Do you want to modify this user?"));

    // One edit typed alone is refused, the focus to the other; both typed change the password.
    EXPECT_EQ(runDialog("N-01", [&](CAddUserDlg& edit) {
                  // Only the first password edit typed: the save asks, then refuses with "Enter
                  // password.", puts the focus in the repeat edit and writes nothing; typing the
                  // repeat and saving again stores the new hash.
                  typeInto(edit, IDC_PASSWORD, "New-2");
                  save(edit);
                  EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to modify this user?",
                                                                        "Enter password."}));
                  EXPECT_EQ(::GetFocus(), edit.GetDlgItem(IDC_REPEAT_PASSWORD)->GetSafeHwnd());
                  EXPECT_EQ(stored("N-01"), kept);
                  typeInto(edit, IDC_REPEAT_PASSWORD, "New-2");
                  save(edit);
              }),
              IDOK);
    EXPECT_TRUE(nrdata_test::IsStoredHashOf(stored("N-01"), "New-2")) << stored("N-01");
}

// Search terms go into the query as text, not as SQL: the quote-and-OR id is found only by its own
// letters, and a search for quote-and-OR matches just that user.
TEST_F(Records, UserManagerSearchesAndDeletesByTheWholeId)
{
    AddUser("X' OR '1'='1", "MALLORY", kLevelSystem);
    AddUser("D-01", "O'NEIL", kLevelDoctor);
    AddUser("N-01", "BERG", kLevelNurse);
    AddUser("N-02", "LIND", kLevelNurse);
    auto manager = Open<CUserManagerDlg>(IDD_USER_MANAGER);
    // All four users are listed on opening; with nothing selected, Edit is disabled.
    EXPECT_EQ(manager->List().GetItemCount(), 4);
    EXPECT_FALSE(Enabled(*manager, IDC_EDIT));

    // Each case sets id, name and level, so no filter of an earlier case stays in force. Worked
    // matches: "n-" finds both N- ids, so case is ignored; "O'N" finds O'NEIL; "N_0" finds N-01
    // and N-02, the underscore standing for any one letter.
    struct Case
    {
        const char* id;
        const char* name;
        long level;
        std::set<std::string> found;
    } cases[] = {
        {"", "O'N", kLevelAll, {"D-01"}},
        {"n-", "", kLevelAll, {"N-01", "N-02"}},
        {"", "", kLevelNurse, {"N-01", "N-02"}},
        {"' OR", "", kLevelAll, {"X' OR '1'='1"}},
        {"N_0", "", kLevelAll, {"N-01", "N-02"}}, // the user's own wildcard
    };
    for (const Case& c : cases) {
        manager->SetDlgItemText(IDC_ID, c.id);
        manager->SetDlgItemText(IDC_USER_NAME, c.name);
        tarvic::bed::SelectListValue(*manager, IDC_LEVEL, c.level);
        manager->OnSearch();
        EXPECT_EQ(Ids(manager->List()), c.found) << c.id << " " << c.name;
    }

    // Clear and a fresh search list every user again before the row is picked by its id, whatever
    // the list order.
    manager->OnClear();
    manager->OnSearch();
    Select(manager->List(), {RowOf(manager->List(), "X' OR '1'='1")}, RowOf(manager->List(), "X' OR '1'='1"));
    EXPECT_TRUE(Enabled(*manager, IDC_DELETE));
    boxes.AnswerBoxes({IDYES});
    manager->OnDelete();
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to delete this user?"}));
    // The database and the list both lose exactly that row.
    EXPECT_EQ(Rows("TBLUser"), 3);
    EXPECT_FALSE(UserExists("X' OR '1'='1"));
    EXPECT_EQ(manager->List().GetItemCount(), 3);

    // A database that refuses: the row and its list item stay, one box says so.
    ASSERT_TRUE(g_Database.ExecuteSQL(
        "CREATE TRIGGER keep_users BEFORE DELETE ON TBLUser BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // The trigger aborts every delete: two rows selected, one question and one error box, and the
    // list keeps all three items.
    Select(manager->List(), {0, 1}, 1);
    boxes.AnswerBoxes({IDYES});
    manager->OnDelete();
    EXPECT_EQ(boxes.BoxTexts(),
              (std::vector<std::string>{"Do you want to delete this user?", "Internal database error!!"}));
    EXPECT_EQ(manager->List().GetItemCount(), 3);
    // Without the trigger the deletes below reach the database again.
    ASSERT_TRUE(g_Database.ExecuteSQL("DROP TRIGGER keep_users"));

    // Deleting every row disables Edit and Delete.
    Select(manager->List(), {0, 1, 2}, 2);
    // With every row gone the list is empty and both Edit and Delete are disabled.
    boxes.AnswerBoxes({IDYES});
    manager->OnDelete();
    EXPECT_EQ(manager->List().GetItemCount(), 0);
    EXPECT_EQ(Rows("TBLUser"), 0);
    EXPECT_FALSE(Enabled(*manager, IDC_EDIT));
    EXPECT_FALSE(Enabled(*manager, IDC_DELETE));
    manager->DestroyWindow();
}

TEST_F(Records, TheUserListPicksADoctorOrANurse)
{
    AddUser("D-01", "KIM", kLevelDoctor);
    AddUser("N-01", "BERG", kLevelNurse);
    // Nurse mode lists nurses only; a dialog opened without the mode lists doctors.
    auto nurses = Open<CManagerListDlg>(IDD_MANAGER_LIST, [](CManagerListDlg& d) { d.SetDoctorMode(FALSE); });
    EXPECT_EQ(Ids(nurses->List()), (std::set<std::string>{"N-01"}));
    // OK with nothing selected only prompts; after a selection, OK makes the chosen id readable
    // through GetNurseId.
    nurses->OnOK();
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Select Nurse and Press OK"}));
    Select(nurses->List(), {0}, 0);
    nurses->OnOK();
    EXPECT_EQ(nurses->GetNurseId(), "N-01");
    nurses->DestroyWindow();

    auto doctors = Open<CManagerListDlg>(IDD_MANAGER_LIST);
    EXPECT_EQ(Ids(doctors->List()), (std::set<std::string>{"D-01"}));
    // The level column shows the level as a word.
    EXPECT_EQ(doctors->List().GetItemText(0, 3), "Doctor");
    doctors->DestroyWindow();
}

// The pickers answer the chosen user's id as stored, brackets and all, to the add patient
// dialog and to a bed's patient page.
TEST_F(Records, DoctorAndNursePickersKeepAnIdThatHoldsBrackets)
{
    // Ids holding brackets, the second ending in two closing ones: in a caption built as name(id),
    // the id's last bracket stands right before the caption's own.
    AddUser("D(2)", "KIM", kLevelDoctor);
    AddUser("N(1))", "BERG", kLevelNurse);

    auto add = Open<CAddPatientDlg>(IDD_ADD_PATIENT);
    // Shown, so that PickUser's real mouse clicks reach the dialog's button.
    add->ShowWindow(SW_SHOW);
    add->SetDlgItemText(IDC_ID, "P-9");
    add->SetDlgItemText(IDC_LAST_NAME, "LIND");
    PickUser(*add, IDC_DOCTOR, "D(2)");
    // The caption is the name followed by the id in brackets.
    EXPECT_EQ(Text(*add, IDC_DOCTOR), CString("KIM(D(2))"));
    boxes.AnswerBoxes({IDYES});
    ClickControl(*add, IDOK);
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to add this patient?"}));
    TBLPatient stored(&g_Database);
    stored.P_ID = "P-9";
    ASSERT_EQ(stored.Get(), 1);
    EXPECT_EQ(stored.P_DOCTOR_ID, CString("D(2)"));
    // The save may already have closed the dialog; only a window that still exists is destroyed.
    if (::IsWindow(add->GetSafeHwnd()))
        add->DestroyWindow();

    MonitorSim* sim = nullptr;
    NyraClientInfo* bed = ConnectMonitor("127.0.0.2", &sim);
    ASSERT_NE(bed, nullptr);
    // The bed's patient page, created on the view for the connected bed.
    tarvic::bed::CClientPatientPage page(bed);
    ASSERT_TRUE(page.Create(view));
    // Over the bed's tile, as it stands in its sheet.
    page.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // The page writes the picks into the bed itself, as m_strDoctorID and m_strNurseID, with every
    // bracket of the id.
    PickUser(page, tarvic::bed::CClientPatientPage::IDC_DOCTOR, "D(2)");
    PickUser(page, tarvic::bed::CClientPatientPage::IDC_NURSE, "N(1))");
    EXPECT_EQ(bed->m_strDoctorID, CString("D(2)"));
    EXPECT_EQ(bed->m_strNurseID, CString("N(1))"));
    EXPECT_EQ(Text(page, tarvic::bed::CClientPatientPage::IDC_DOCTOR), CString("KIM(D(2))"));
    EXPECT_EQ(Text(page, tarvic::bed::CClientPatientPage::IDC_NURSE), CString("BERG(N(1)))"));
    page.DestroyWindow();
}

// ---- patients ---------------------------------------------------------------------------------------

TEST_F(Records, ANewPatientNeedsAnUnusedIdAndAName)
{
    // The id that the second save collides with.
    AddPatient("P-1", "BERG", kNow);
    auto add = Open<CAddPatientDlg>(IDD_ADD_PATIENT);
    add->SetDlgItemText(IDC_FIRST_NAME, "EVA");
    // An id of blanks counts as empty once trimmed: after the question, a box asks for the id and
    // the focus goes to its edit.
    add->SetDlgItemText(IDC_ID, "   ");
    boxes.AnswerBoxes({IDYES});
    add->OnOK();
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to add this patient?", "Please, Input  ID."}));
    EXPECT_EQ(::GetFocus(), add->GetDlgItem(IDC_ID)->GetSafeHwnd());

    // A taken id shows the duplicate box with the stop icon, and the table keeps its one row.
    add->SetDlgItemText(IDC_ID, "P-1");
    boxes.AnswerBoxes({IDYES});
    add->OnOK();
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "The input Id is Duplicated.\nPlease, Input the unique ID.");
    EXPECT_EQ(shown[1].Icon(), UINT(MB_ICONSTOP));
    EXPECT_EQ(Rows("TBLPatient"), 1);

    // No on the question writes nothing; then the new patient is stored with GR and PA unset,
    // the blanks around its names gone as those around the id.
    add->SetDlgItemText(IDC_ID, "P-2");
    // Blanks around both names, to be trimmed on saving.
    add->SetDlgItemText(IDC_FIRST_NAME, "  EVA ");
    add->SetDlgItemText(IDC_LAST_NAME, " \xe6\x9d\x8e  ");
    // No to the question ends the save before anything is written.
    boxes.AnswerBoxes({IDNO});
    add->OnOK();
    EXPECT_EQ(Rows("TBLPatient"), 1);
    boxes.AnswerBoxes({IDYES});
    add->OnOK();
    TBLPatient stored(&g_Database);
    stored.P_ID = "P-2";
    ASSERT_EQ(stored.Get(), 1);
    EXPECT_EQ(stored.P_GR, -1);
    EXPECT_EQ(stored.P_FIRST_NAME, "EVA");
    // The last name is stored with the same bytes as typed, only the blanks gone.
    EXPECT_EQ(stored.P_LAST_NAME, "\xe6\x9d\x8e");
    EXPECT_EQ(stored.P_REG_DATE, kNow);
    EXPECT_EQ(stored.P_EDIT_DATE, kNow);
    add->DestroyWindow();

    // Lower case typed into a name turns upper case when the focus leaves it.
    auto next = Open<CAddPatientDlg>(IDD_ADD_PATIENT);
    // SetDlgItemText raises no focus change, so the edit's focus-loss notice is sent to the dialog
    // by hand, with the edit's handle as the sender.
    next->SetDlgItemText(IDC_LAST_NAME, "lind");
    next->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LAST_NAME, EN_KILLFOCUS), LPARAM(next->GetDlgItem(IDC_LAST_NAME)->GetSafeHwnd()));
    EXPECT_EQ(Text(*next, IDC_LAST_NAME), "LIND");
    next->DestroyWindow();
}

// Ids and names as nurses enter them: typed with letters beyond ASCII, pasted from another
// program with a tab or a \x01 in them. The rows read back from the database file hold every
// letter in capitals and no control character.
TEST_F(Records, TypedAndPastedIdsAndNamesAreStoredInCapitalsWithoutControlCharacters)
{
    // Typed through the host, so the edit's own input handling runs.
    const auto typeInto = [](CWnd& dialog, int id, const char* text) {
        ClickControl(dialog, id);
        NullHost::TypeText(text);
        testkit::Pump();
    };
    // Pasted with Ctrl+V from the clipboard, so the edit's paste handling sees the control
    // characters.
    const auto pasteInto = [](CWnd& dialog, int id, const char* text) {
        ClickControl(dialog, id);
        platform::ui::SetClipboardText(text);
        NullHost::PressKeyWith('V', {VK_CONTROL});
        testkit::Pump();
    };

    auto patient = Open<CAddPatientDlg>(IDD_ADD_PATIENT);
    patient->ShowWindow(SW_SHOW);
    // A control character and a tab inside the id: the stored id keeps only the letters and
    // digits, in capitals.
    pasteInto(*patient, IDC_ID, "c3\x01\t003");
    typeInto(*patient, IDC_FIRST_NAME, "j\xc3\xbcrgen");    // jürgen
    pasteInto(*patient, IDC_LAST_NAME, "m\x1b\xc3\xbcller\r\n"); // m, ESC, üller
    // The click moves the focus out of the last name, which upper-cases it before the save.
    ClickControl(*patient, IDC_HEIGHT); // the name's edit upper-cases what it holds as it loses the focus
    // Written for people to look at; nothing is compared.
    testkit::SaveForReview(testkit::Capture(patient->m_hWnd), "tarvic_add_patient_typed_and_pasted");
    boxes.AnswerBoxes({IDYES});
    ClickControl(*patient, IDOK);
    EXPECT_EQ(boxes.BoxTexts(), std::vector<std::string>{"Do you want to add this patient?"});
    patient->DestroyWindow();

    auto user = Open<CAddUserDlg>(IDD_ADD_USER);
    user->ShowWindow(SW_SHOW);
    pasteInto(*user, IDC_ID, "nurse\t7");
    typeInto(*user, IDC_USER_NAME, "mar\xc3\xad" "a l\xc3\xbcnd"); // maría lünd
    typeInto(*user, IDC_PASSWORD, "Pw-7x");
    typeInto(*user, IDC_REPEAT_PASSWORD, "Pw-7x");
    tarvic::bed::SelectListValue(*user, IDC_LEVEL, kLevelNurse);
    boxes.AnswerBoxes({IDYES});
    ClickControl(*user, IDOK);
    EXPECT_EQ(boxes.BoxTexts(), std::vector<std::string>{"Do you want to add this user?"});
    user->DestroyWindow();

    // A separate connection to the file, so the rows checked are those the station wrote.
    KTAdo file; // the database file, read past the station
    ASSERT_EQ(file.ConnectDB(KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName),
                             tarvic::kDatabasePassword),
              1);
    // Reads every row of the query and flattens the named columns, row by row, into one list of
    // texts.
    const auto rows = [&](const char* sql, std::initializer_list<const char*> columns) {
        std::vector<std::string> texts;
        EXPECT_GE(file.OpenRecordset(sql, adOpenUnspecified, adLockUnspecified), 0);
        for (; !file.IsEOF(); file.MoveNext())
            for (const char* column : columns) {
                CString text;
                file.GetFieldValue(column, text);
                texts.push_back(text.str());
            }
        file.CloseRecordset();
        return texts;
    };
    // One patient and one user exist in this test, so the whole-table selects give one row each.
    EXPECT_EQ(rows("SELECT P_ID, P_FIRST_NAME, P_LAST_NAME FROM TBLPatient", {"P_ID", "P_FIRST_NAME", "P_LAST_NAME"}),
              (std::vector<std::string>{"C3003", "J\xc3\x9cRGEN", "M\xc3\x9cLLER"}));
    // The tab inside the pasted id is gone and the name is in capitals.
    EXPECT_EQ(rows("SELECT M_ID, M_NAME FROM TBLUser", {"M_ID", "M_NAME"}),
              (std::vector<std::string>{"NURSE7", "MAR\xc3\x8d""A L\xc3\x9cND"}));
}

// Every limited edit of the record dialogs holds as many characters as its limit, of every script:
// typed through the host's input path one more than the limit (a comment of 290, where the
// database keeps 255), the edit keeps the limit's characters, and the row read back from the
// database file holds them all as typed, nothing cut with "...". A search edit searches with all
// of them: a row holding all but the last does not come up.
TEST_F(Records, EveryLimitedEditKeepsItsLimitOfCharactersOfEveryScript)
{
    // The database file, read by path past the station.
    const std::string database = KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName).str();
    using Rows = std::optional<std::vector<std::string>>;
    // Typed through the host, so each edit's limit decides how much of the text it keeps.
    const auto typeInto = [](CWnd& dialog, int id, const std::string& text) {
        ClickControl(dialog, id);
        NullHost::TypeText(text);
        testkit::Pump();
    };
    // Takes the dialog, shows it, types into each edit, answers Yes and clicks OK; only the
    // question may appear, since any refusal would be a second box.
    const auto fillAndSave = [&](std::unique_ptr<CDialog> dialog, std::initializer_list<std::pair<int, std::string>> typed,
                                 const char* question) {
        dialog->ShowWindow(SW_SHOW);
        for (const auto& [edit, text] : typed)
            typeInto(*dialog, edit, text);
        boxes.AnswerBoxes({IDYES});
        ClickControl(*dialog, IDOK);
        EXPECT_EQ(boxes.BoxTexts(), std::vector<std::string>{question});
        dialog->DestroyWindow();
    };
    // SCOPED_TRACE names the script in every failure of this pass.
    for (const testkit::Script& script : testkit::Scripts()) {
        SCOPED_TRACE(script.name);
        // Different start offsets keep id, names and passwords apart; the same offset with a
        // shorter count must give a prefix of the longer text, as the near rows below rely on.
        const auto letters = [&](int count, int first) { return testkit::LettersOf(script, count, first); };

        // A patient: id, first and last name (10 each) and comment; a user: id (30), name and both
        // passwords (50 each). One character more typed into each.
        const std::string id = letters(10, 0), first = letters(10, 3), last = letters(10, 6);
        // The comment the database keeps is as wide as this; 290 letters are typed, and the edit
        // keeps this many.
        const std::string comment = letters(TBLPatientRow::kCommentWidth, 1);
        // One letter more than each limit is typed; the stored row must hold exactly the limit's
        // letters.
        fillAndSave(Open<CAddPatientDlg>(IDD_ADD_PATIENT),
                    {{IDC_ID, letters(11, 0)}, {IDC_FIRST_NAME, letters(11, 3)}, {IDC_LAST_NAME, letters(11, 6)},
                     {IDC_COMMENT, letters(290, 1)}},
                    "Do you want to add this patient?");
        // DatabaseRows joins a row's columns with "|"; exactly one row with every letter as typed
        // is expected.
        EXPECT_EQ(testkit::DatabaseRows(database, "SELECT P_ID, P_FIRST_NAME, P_LAST_NAME, P_COMMENT FROM TBLPatient "
                                                  "WHERE P_ID='" + id + "'"),
                  Rows({id + "|" + first + "|" + last + "|" + comment}));
        // A user id keeps 30 letters, a name and each password 50.
        const std::string userId = letters(30, 2), userName = letters(50, 4), password = letters(50, 5);
        fillAndSave(Open<CAddUserDlg>(IDD_ADD_USER),
                    {{IDC_ID, letters(31, 2)}, {IDC_USER_NAME, letters(51, 4)}, {IDC_PASSWORD, letters(51, 5)},
                     {IDC_REPEAT_PASSWORD, letters(51, 5)}},
                    "Do you want to add this user?");
        EXPECT_EQ(testkit::DatabaseRows(database, "SELECT M_ID, M_NAME FROM TBLUser WHERE M_ID='" + userId + "'"),
                  Rows({userId + "|" + userName}));
        // The full 50-letter password must verify against the stored hash.
        EXPECT_TRUE(nrdata_test::IsStoredHashOf(nrdata_test::StoredPassword(database, userId), password));

        // The searches, beside rows that hold all but the last character searched for.
        {
            // Rows that share every letter but the last with the searched texts, ending in "#"
            // instead: a search cut short would find them too.
            TBLPatient near(&g_Database);
            near.P_ID = letters(9, 0) + "#";
            near.P_FIRST_NAME = letters(9, 3) + "#";
            near.P_LAST_NAME = letters(9, 6) + "#";
            // Registration and edit date both take the pinned clock.
            near.P_REG_DATE = near.P_EDIT_DATE = kNow;
            ASSERT_EQ(near.Add(), 1);
            TBLUser nearUser(&g_Database);
            nearUser.M_ID = letters(29, 2) + "#";
            nearUser.M_NAME = letters(49, 4) + "#";
            nearUser.M_PASSWORD = "pw";
            ASSERT_EQ(nearUser.Add(), 1);
        }
        auto patients = Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER);
        patients->ShowWindow(SW_SHOW);
        // Each search is cleared first, so only one edit filters. The 11 letters typed are cut to
        // 10 by the edit's limit, and only the patient stored with those 10 may come up.
        for (const auto& [edit, text] : {std::pair{IDC_ID, letters(11, 0)}, std::pair{IDC_FIRST_NAME, letters(11, 3)},
                                         std::pair{IDC_LAST_NAME, letters(11, 6)}}) {
            ClickControl(*patients, IDC_CLEAR);
            typeInto(*patients, edit, text);
            ClickControl(*patients, IDC_SEARCH);
            EXPECT_EQ(Ids(patients->List()), std::set<std::string>{id}) << "searched in " << edit;
        }
        patients->DestroyWindow();
        auto users = Open<CUserManagerDlg>(IDD_USER_MANAGER);
        users->ShowWindow(SW_SHOW);
        // The user id is typed at its full length, the name one letter over.
        for (const auto& [edit, text] : {std::pair{IDC_ID, userId}, std::pair{IDC_USER_NAME, letters(51, 4)}}) {
            ClickControl(*users, IDC_CLEAR);
            typeInto(*users, edit, text);
            ClickControl(*users, IDC_SEARCH);
            EXPECT_EQ(Ids(users->List()), std::set<std::string>{userId}) << "searched in " << edit;
        }
        users->DestroyWindow();
    }
}

// Another program writes the database: Save and Yes are refused in words that say so, what was
// typed stays in the dialog, and the same Save stores it once the other program is done; the
// station waits no longer than a moment for the lock.
TEST_F(Records, ASaveThatAnotherProgramsLockRefusesKeepsWhatWasTypedForTheNextSave)
{
    // The patient that the edit pass opens.
    AddPatient("P-1", "BERG", kNow);
    // The same steps once as an add of P-2 and once as an edit of P-1.
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "adding");
        auto dialog = Open<CAddPatientDlg>(IDD_ADD_PATIENT, [&](CAddPatientDlg& d) {
            if (editing)
                d.SetPatientId("P-1");
        });
        if (!editing)
            dialog->SetDlgItemText(IDC_ID, "P-2");
        dialog->SetDlgItemText(IDC_FIRST_NAME, "EVA");
        dialog->SetDlgItemText(IDC_LAST_NAME, editing ? "LIND" : "HOLM");
        // A second connection that opens a transaction holds the database's write lock until
        // CommitTrans.
        KTAdo other;
        ASSERT_EQ(other.ConnectDB(KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName),
                                  tarvic::kDatabasePassword),
                  1);
        ASSERT_EQ(other.BeginTrans(), 1);
        boxes.AnswerBoxes({IDYES});
        // The save must give up well before the database's own ten-second wait.
        const auto start = std::chrono::steady_clock::now();
        dialog->OnOK();
        // Far from the database's own ten-second wait, not a speed.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The question and then the warning; the dialog stays open and keeps the text typed.
        const auto shown = boxes.Boxes();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].text, "Another program is using the database, so nothing was saved.\n"
                                 "What you entered is kept: please press Save again in a moment.");
        EXPECT_EQ(shown[1].Icon(), UINT(MB_ICONWARNING));
        EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
        EXPECT_EQ(Text(*dialog, IDC_FIRST_NAME), "EVA");

        // With the lock released, the same dialog saves on the next OnOK with only the question
        // shown.
        ASSERT_EQ(other.CommitTrans(), 1);
        boxes.AnswerBoxes({IDYES});
        dialog->OnOK();
        EXPECT_EQ(boxes.BoxTexts().size(), 1u) << "only the question";
        TBLPatient stored(&g_Database);
        stored.P_ID = editing ? "P-1" : "P-2";
        ASSERT_EQ(stored.Get(), 1);
        EXPECT_EQ(stored.P_LAST_NAME, editing ? "LIND" : "HOLM");
        // Destroyed before the next pass opens a new one.
        dialog->DestroyWindow();
    }
}

// A database whose tables cannot be read (another program changed them): the managers' searches
// say that they could not read it and why, rather than showing no patients or users.
TEST_F(Records, ASearchThatCannotReadTheDatabaseSaysSo)
{
    // One row in each table, so a working search lists something.
    AddPatient("P-1", "BERG", kNow);
    AddUser("N-1", "LUND", 1);
    auto patients = Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER);
    auto users = Open<CUserManagerDlg>(IDD_USER_MANAGER);
    // Drops the boxes seen so far, so the check below sees only those of the searches.
    boxes.Boxes();
    const CString database = KTGF::MakePath(tarvic::DataFolder(), tarvic::kDatabaseFileName);
    KTAdo other;
    ASSERT_EQ(other.ConnectDB(database, tarvic::kDatabasePassword), 1);
    // Renaming the tables through another connection makes the station's list queries fail.
    ASSERT_EQ(other.ExecuteSQL("ALTER TABLE TBLPatient RENAME TO TBLPatientAway"), 1);
    ASSERT_EQ(other.ExecuteSQL("ALTER TABLE TBLUser RENAME TO TBLUserAway"), 1);

    // The box names the database file by its full path.
    const std::string told = "The list could not be read from the database.\n\nThe database cannot be read:\n" +
                             std::string(database.GetString()) + "\n\nPlease ask the IT staff to check the file.";
    patients->OnSearch();
    users->OnSearch();
    // One box per search, not an empty list.
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{told, told}));

    // Names back: the searches list rows again and show no box.
    ASSERT_EQ(other.ExecuteSQL("ALTER TABLE TBLPatientAway RENAME TO TBLPatient"), 1);
    ASSERT_EQ(other.ExecuteSQL("ALTER TABLE TBLUserAway RENAME TO TBLUser"), 1);
    patients->OnSearch();
    users->OnSearch();
    EXPECT_EQ(patients->List().GetItemCount(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    patients->DestroyWindow();
    users->DestroyWindow();
}

// Unit 2 shows heights in inches and weights in pounds, with "inch" and "lbs" beside the edits.
TEST_F(Records, HeightAndWeightInInchesAndPounds)
{
    g_Config.HeightUnit = 2;
    g_Config.WeightUnit = 2;
    AddPatient("P-1", "BERG", kNow);
    auto edit = Open<CAddPatientDlg>(IDD_ADD_PATIENT, [](CAddPatientDlg& d) { d.SetPatientId("P-1"); });
    // 170 cm / 2.54 = 66.93, shown with one decimal as 66.9; 60 kg / 0.453583 = 132.28, shown as
    // 132.3.
    EXPECT_EQ(Text(*edit, IDC_HEIGHT), "66.9");
    EXPECT_EQ(Text(*edit, IDC_WEIGHT), "132.3");
    EXPECT_EQ(Text(*edit, IDC_HEIGHT_UNIT), "inch");
    EXPECT_EQ(Text(*edit, IDC_WEIGHT_UNIT), "lbs");
    // Untouched fields keep the stored metric values exactly.
    boxes.AnswerBoxes({IDYES});
    // Untouched edits keep 170 and 60 exactly, not 66.9 × 2.54 = 169.926 read back from the
    // rounded text.
    edit->OnOK();
    TBLPatient stored(&g_Database);
    stored.P_ID = "P-1";
    ASSERT_EQ(stored.Get(), 1);
    EXPECT_DOUBLE_EQ(stored.P_HEIGHT, 170.0);
    EXPECT_DOUBLE_EQ(stored.P_WEIGHT, 60.0);
    edit->DestroyWindow();

    // Typed values go in as centimetres and kilograms.
    struct Case
    {
        // Typed in inches and pounds: 66.9 becomes 66.9 × 2.54 = 169.926 cm and 66.9 × 0.453583 ≈
        // 30.34 kg. Unit 1 stores the number as typed; an empty edit stores 0.
        int unit;
        const char* typed;
        double height;
        double weight;
    } cases[] = {
        {2, "66.9", 169.926, 66.9 * 0.453583},
        {1, "66.9", 66.9, 66.9},
        {2, "", 0.0, 0.0},
    };
    int next = 0;
    for (const Case& c : cases) {
        g_Config.HeightUnit = c.unit;
        g_Config.WeightUnit = c.unit;
        // N-1, N-2, N-3: one new patient per case.
        const CString id = FormatString("N-%d", ++next);
        auto add = Open<CAddPatientDlg>(IDD_ADD_PATIENT);
        add->SetDlgItemText(IDC_ID, id);
        add->SetDlgItemText(IDC_LAST_NAME, "BERG");
        add->SetDlgItemText(IDC_HEIGHT, c.typed);
        add->SetDlgItemText(IDC_WEIGHT, c.typed);
        boxes.AnswerBoxes({IDYES});
        add->OnOK();
        stored.P_ID = id;
        ASSERT_EQ(stored.Get(), 1);
        // The stored value must match the converted one to within 1e-9.
        EXPECT_NEAR(stored.P_HEIGHT, c.height, 1e-9) << c.unit << " " << c.typed;
        EXPECT_NEAR(stored.P_WEIGHT, c.weight, 1e-9) << c.unit << " " << c.typed;
        add->DestroyWindow();
    }
}

TEST_F(Records, DatesLeftEmptyComeBackEmptyAndTheDoctorIsChosen)
{
    AddUser("D-01", "KIM", kLevelDoctor);
    // The doctor picker is replaced by one that answers D-01 without opening a list; both pickers
    // are set back to empty ones once the dialog is gone.
    tarvic::bed::SetUserPickers([](CWnd*, const CString&) -> std::optional<CString> { return CString("D-01"); }, {});
    auto add = Open<CAddPatientDlg>(IDD_ADD_PATIENT);
    add->SetDlgItemText(IDC_ID, "P-9");
    add->SetDlgItemText(IDC_LAST_NAME, "BERG");
    // The caption shows the picked doctor as name(id).
    add->OnSelectDoctor();
    EXPECT_EQ(Text(*add, IDC_DOCTOR), "KIM(D-01)");
    boxes.AnswerBoxes({IDYES});
    add->OnOK();
    add->DestroyWindow();
    tarvic::bed::SetUserPickers({}, {});

    TBLPatient stored(&g_Database);
    stored.P_ID = "P-9";
    ASSERT_EQ(stored.Get(), 1);
    EXPECT_EQ(stored.P_DOCTOR_ID, "D-01");
    // Date pickers left untouched store the empty date.
    for (const COleDateTime& date : {stored.P_BIRTHDAY, stored.P_LMP, stored.P_EDC})
        EXPECT_EQ(date, kNoDate);

    auto edit = Open<CAddPatientDlg>(IDD_ADD_PATIENT, [](CAddPatientDlg& d) { d.SetPatientId("P-9"); });
    EXPECT_EQ(Text(*edit, IDC_DOCTOR), "KIM(D-01)");
    for (int id : {IDC_BIRTHDAY, IDC_LMP, IDC_EDC}) {
        SYSTEMTIME shown{};
        // GDT_NONE: for a stored empty date the picker shows no date.
        EXPECT_EQ(edit->SendDlgItemMessage(id, DTM_GETSYSTEMTIME, 0, LPARAM(&shown)), GDT_NONE) << id;
    }
    // The registration date shows the pinned clock's day.
    EXPECT_EQ(Text(*edit, IDC_REG_DATE), "2026-03-20");
    edit->DestroyWindow();
}

// ---- the patient manager ----------------------------------------------------------------------------

TEST_F(Records, PatientManagerSearches)
{
    // P-120 is registered one minute before midnight, P-312 at the next midnight, Q-7 earlier;
    // only P-120 has a doctor.
    AddUser("D-01", "KIM", kLevelDoctor);
    AddPatient("P-120", "O'HARA", COleDateTime(2026, 3, 10, 23, 59, 0), "D-01");
    AddPatient("P-312", "BERG", COleDateTime(2026, 3, 11, 0, 0, 0), "", 150);
    AddPatient("Q-7", "LIND", COleDateTime(2026, 3, 1, 8, 0, 0), "", 45.5);
    auto manager = Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER);
    // It opens on every patient although "1 Week" is set on the way.
    EXPECT_EQ(manager->List().GetItemCount(), 3);
    // The doctor column (5) shows name(id).
    EXPECT_EQ(manager->List().GetItemText(RowOf(manager->List(), "P-120"), 5), "KIM(D-01)");

    // Both bounds fall at 9:00, yet "to" at 9:00 on P-120's day still finds P-120 at 23:59, and
    // "from" at 9:00 on the next day finds P-312 at 0:00: whole days are compared, not times.
    const COleDateTime march10(2026, 3, 10, 9, 0, 0);
    const COleDateTime march11(2026, 3, 11, 9, 0, 0);
    // A null date sets no bound.
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    // Worked matches: "12" finds both ids that hold it; "o'h" finds O'HARA, ignoring case; the
    // quote-and-OR text finds nothing; "P_" finds both P- ids through the underscore.
    struct Case
    {
        const char* id;
        const char* last;
        COleDateTime from;
        COleDateTime to;
        std::set<std::string> found;
    } cases[] = {
        {"12", "", none, none, {"P-120", "P-312"}},
        {"", "o'h", none, none, {"P-120"}},
        {"' OR '1'='1", "", none, none, {}},
        {"", "", none, march10, {"P-120", "Q-7"}},
        {"", "", march11, none, {"P-312"}},
        {"", "", march10, march11, {"P-120", "P-312"}},
        {"P_", "", none, none, {"P-120", "P-312"}},
    };
    for (const Case& c : cases) {
        manager->SetDlgItemText(IDC_ID, c.id);
        manager->SetDlgItemText(IDC_LAST_NAME, c.last);
        manager->DateFrom().SetTime(c.from);
        manager->DateTo().SetTime(c.to);
        manager->OnSearch();
        EXPECT_EQ(Ids(manager->List()), c.found) << c.id << " " << c.last;
    }

    // Every click flips the direction, whichever column it sorts.
    manager->OnClear();
    // Every patient listed again before sorting.
    manager->OnSearch();
    // Clicks alternate ascending and descending across columns: column 0 ascending puts P-120
    // first; column 1 then descending puts O'HARA ANNA before LIND and BERG; column 9 ascending
    // again puts the 45.5 height first.
    manager->SortByColumn(0);
    EXPECT_EQ(manager->List().GetItemText(0, 0), "P-120");
    manager->SortByColumn(1);
    EXPECT_EQ(manager->List().GetItemText(0, 1), "O'HARA ANNA");
    // Heights sort as numbers ("45.5 cm" before "150.0 cm").
    manager->SortByColumn(9);
    EXPECT_EQ(manager->List().GetItemText(0, 9), "45.5 cm");
    EXPECT_EQ(manager->List().GetItemText(1, 9), "150.0 cm");

    // Edit opens the selected patient; after OK the same position is selected again.
    CString opened;
    // Replaces the record dialog: records the id it was asked to open and answers IDOK without
    // showing anything.
    manager->openRecord = [&](CWnd*, const CString& id) {
        opened = id;
        return INT_PTR(IDOK);
    };
    // Row 1 chosen; after Edit the same position is the one selected and focused row, and Edit
    // stays enabled.
    Select(manager->List(), {1}, 1);
    const CString second = manager->List().GetItemText(1, 0);
    manager->OnEdit();
    EXPECT_EQ(opened, second);
    EXPECT_EQ(manager->List().GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(manager->List().GetSelectedCount(), 1u);
    EXPECT_TRUE(Enabled(*manager, IDC_EDIT));
    manager->DestroyWindow();
}

// P-2 has a finished study and one whose working file still exists; P-3 is not selected and must
// keep everything.
TEST_F(Records, DeletingPatientsTakesTheirStudiesAndRecordings)
{
    AddPatient("P-1", "BERG", kNow);
    AddPatient("P-2", "LIND", kNow);
    AddPatient("P-3", "HOLM", kNow);
    const CString study1 = AddStudy("P-1", 0, {nrdata::record::kCommittedExtension});
    const CString study2 = AddStudy("P-2", 1, {nrdata::record::kCommittedExtension});
    const CString running = AddStudy("P-2", 2, {nrdata::record::kWorkingExtension});
    const CString kept = AddStudy("P-3", 3, {nrdata::record::kCommittedExtension});
    // The client manager lets the dialog check patients against the beds before deleting.
    auto manager = Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER, [&](CPatientManagerDlg& d) {
        d.SetClientManager(&Manager());
    });
    // Ascending by id, rows 0 and 1 are P-1 and P-2.
    manager->SortByColumn(0);
    Select(manager->List(), {0, 1}, 1);
    boxes.AnswerBoxes({IDYES});
    manager->OnDelete();
    // One question covers both patients.
    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to delete this patient?"}));
    EXPECT_FALSE(PatientExists("P-1"));
    EXPECT_FALSE(PatientExists("P-2"));
    EXPECT_FALSE(StudyExists("P-1", study1));
    // The study row with a working file goes with its patient, but the working file itself stays
    // on disk.
    EXPECT_FALSE(StudyExists("P-2", running));
    EXPECT_FALSE(KTGF::IsFile(RecordFile("P-1", study1, nrdata::record::kCommittedExtension)));
    EXPECT_FALSE(KTGF::IsFile(RecordFile("P-2", study2, nrdata::record::kCommittedExtension)));
    EXPECT_TRUE(KTGF::IsFile(RecordFile("P-2", running, nrdata::record::kWorkingExtension)));
    EXPECT_TRUE(StudyExists("P-3", kept));
    EXPECT_TRUE(KTGF::IsFile(RecordFile("P-3", kept, nrdata::record::kCommittedExtension)));
    // The nearest remaining row is selected.
    ASSERT_EQ(manager->List().GetItemCount(), 1);
    // The one remaining row is selected and focused, so Delete stays enabled.
    EXPECT_EQ(manager->List().GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_TRUE(Enabled(*manager, IDC_DELETE));
    manager->DestroyWindow();
}

TEST_F(Records, DeletingAPatientTakesItsRecordingsFromTheDataFolderInUseAfterADataPathChange)
{
    // A study with a committed file in the data folder in use.
    AddPatient("P-1", "BERG", kNow);
    const CString study = AddStudy("P-1", 0, {nrdata::record::kCommittedExtension});
    const CString recording = RecordFile("P-1", study, nrdata::record::kCommittedExtension);
    ASSERT_TRUE(KTGF::IsFile(recording));
    // A new data folder saved in the settings takes effect at the next start.
    folder.MakeDir("NewData");
    // The configured path now differs from the folder in use; the delete must still look in the
    // folder in use.
    g_Config.DataPath = (folder / "NewData").c_str();
    ASSERT_NE(tarvic::DataFolder(), g_Config.DataPath);

    // The nurse opens the patient manager, picks the row and deletes it.
    boxes.AnswerBoxes({IDYES});
    // Drives the manager that the toolbar command runs modally: clicks the patient's row, Delete
    // (answered by the queued Yes), then Cancel to end it.
    testkit::ModalDriver driver;
    driver.Start([&](int) {
        auto* manager = dynamic_cast<CPatientManagerDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        if (manager == nullptr)
            return true;
        CListCtrl& list = manager->List();
        CRect row;
        EXPECT_TRUE(list.GetItemRect(RowOf(list, "P-1"), &row, LVIR_BOUNDS));
        testkit::ClickPumped(testkit::ScreenPoint(list.GetSafeHwnd(), row.left + 10, row.CenterPoint().y));
        ClickControl(*manager, IDC_DELETE);
        ClickControl(*manager, IDCANCEL);
        return false;
    });
    // Returns only when the modal manager has been closed by the driver.
    frame->SendMessage(WM_COMMAND, tarvic::ID_PATIENT_MANAGER); // the toolbar button's command
    driver.Stop();

    EXPECT_EQ(boxes.BoxTexts(), (std::vector<std::string>{"Do you want to delete this patient?"}));
    EXPECT_FALSE(PatientExists("P-1"));
    EXPECT_FALSE(StudyExists("P-1", study));
    EXPECT_FALSE(KTGF::IsFile(recording)) << "the recording went with its study row";
}

// A connected bed on which P-2 is admitted.
TEST_F(Records, APatientOnABedIsNeverDeleted)
{
    MonitorSim* sim = nullptr;
    NyraClientInfo* bed = ConnectMonitor("127.0.0.2", &sim);
    ASSERT_NE(bed, nullptr);
    AddPatient("P-1", "BERG", kNow);
    AddPatient("P-2", "LIND", kNow);
    AddPatient("P-3", "HOLM", kNow);
    AdmitPatient(bed, *sim, "P-2");
    // The boxes of the admission are dropped.
    boxes.Reset();
    auto manager = Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER, [&](CPatientManagerDlg& d) {
        d.SetClientManager(&Manager());
    });
    manager->SortByColumn(0);
    // All three selected: no question is asked, one stop box names the patient on the bed, and
    // none of the three is deleted.
    Select(manager->List(), {0, 1, 2}, 0);
    manager->OnDelete();
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Cannot Delete! Current User (Patient ID: P-2) is being Used");
    EXPECT_EQ(shown[0].Icon(), UINT(MB_ICONSTOP));
    EXPECT_EQ(Rows("TBLPatient"), 3);
    EXPECT_EQ(manager->List().GetItemCount(), 3);
    manager->DestroyWindow();
}

// The trigger refuses the delete of P-2 only.
TEST_F(Records, APatientRowTheDatabaseKeepsKeepsItsStudiesAndListItem)
{
    AddPatient("P-1", "BERG", kNow);
    AddPatient("P-2", "LIND", kNow);
    const CString study = AddStudy("P-2", 0, {nrdata::record::kCommittedExtension});
    ASSERT_TRUE(g_Database.ExecuteSQL("CREATE TRIGGER keep_p2 BEFORE DELETE ON TBLPatient WHEN OLD.P_ID='P-2' "
                                      "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    auto manager = Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER, [&](CPatientManagerDlg& d) {
        d.SetClientManager(&Manager());
    });
    manager->SortByColumn(0);
    Select(manager->List(), {0, 1}, 0);
    boxes.AnswerBoxes({IDYES});
    // One question, then one error box: P-1 is deleted, while P-2 keeps its row, its study, its
    // recording file and its list item.
    manager->OnDelete();
    EXPECT_EQ(boxes.BoxTexts(),
              (std::vector<std::string>{"Do you want to delete this patient?", "Internal database error!!"}));
    EXPECT_FALSE(PatientExists("P-1"));
    EXPECT_TRUE(PatientExists("P-2"));
    EXPECT_TRUE(StudyExists("P-2", study));
    EXPECT_TRUE(KTGF::IsFile(RecordFile("P-2", study, nrdata::record::kCommittedExtension)));
    EXPECT_EQ(Ids(manager->List()), (std::set<std::string>{"P-2"}));
    manager->DestroyWindow();
}

// Every date in the patient and user lists shows whole: its column is wider than the date and
// the cell's margins.
TEST_F(Records, TheListsShowTheirDatesWhole)
{
    // A doctor, so that the lists show the doctor column too.
    AddUser("D-01", "KIM", kLevelDoctor);
    AddPatient("P-0001", "BERG", COleDateTime(2026, 12, 30, 9, 0, 0), "D-01");
    {
        TBLPatient dated(&g_Database);
        dated.P_ID = "P-0001";
        ASSERT_EQ(dated.Get(), 1);
        // Birthday, LMP and EDC all get a date with a two-digit month and day.
        dated.P_BIRTHDAY = dated.P_LMP = dated.P_EDC = COleDateTime(2026, 12, 28, 0, 0, 0);
        ASSERT_EQ(dated.Update(), 1);
    }
    // Any cell of ten characters with dashes at positions 4 and 7 counts as a date; its column
    // must be at least 12 pixels wider than the text. Finding no date at all fails, since the
    // check would then prove nothing.
    const auto expectWhole = [](CListCtrl& list, int columns, const char* name) {
        ASSERT_GT(list.GetItemCount(), 0) << name;
        int dates = 0;
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (int column = 0; column < columns; ++column) {
                const CString text = list.GetItemText(row, column);
                if (text.GetLength() != 10 || text[4] != '-' || text[7] != '-')
                    continue;
                ++dates;
                EXPECT_GE(list.GetColumnWidth(column), list.GetStringWidth(text) + 12)
                    << name << " column " << column << ": " << text.GetString();
            }
        EXPECT_GT(dates, 0) << name;
    };
    auto patients = Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER);
    expectWhole(patients->List(), CPatientManagerDlg::kColumnCount, "patient manager");
    patients->DestroyWindow();
    auto users = Open<CUserManagerDlg>(IDD_USER_MANAGER);
    expectWhole(users->List(), CUserManagerDlg::kColumnCount, "user manager");
    users->DestroyWindow();
    auto picker = Open<CManagerListDlg>(IDD_MANAGER_LIST);
    expectWhole(picker->List(), CManagerListDlg::kColumnCount, "user list");
    picker->DestroyWindow();
}

// The doctor's button of the add patient dialog with the longest name and id a user may have,
// in the widest Latin letters and in Korean: its caption ends in "..." after a whole letter,
// inside the button's face.
TEST_F(Records, TheDoctorButtonShowsTheLongestNameCutAfterAWholeLetter)
{
    // The third script of the test kit, used here as Korean.
    const testkit::Script& korean = testkit::Scripts()[2];
    struct Case
    {
        const char* name;
        std::string id;
        std::string user;
    } cases[] = {
        {"Latin", std::string(kUserIdLimit, 'W'), std::string(50, 'W')},
        {"Korean", testkit::LettersOf(korean, kUserIdLimit), testkit::LettersOf(korean, 50, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An id at the user id limit and a name of 50 letters: the longest caption a doctor button
        // can get.
        AddUser(c.id.c_str(), c.user.c_str(), kLevelDoctor);
        const std::string patientId = std::string("P-") + c.name;
        AddPatient(patientId.c_str(), "BERG", kNow, c.id.c_str());
        auto dialog = Open<CAddPatientDlg>(IDD_ADD_PATIENT, [&](CAddPatientDlg& d) { d.SetPatientId(patientId.c_str()); });
        dialog->ShowWindow(SW_SHOW);
        testkit::Pump();
        // The full caption is name(id); the control text must hold all of it, whatever the button
        // draws.
        const std::string caption = c.user + "(" + c.id + ")";
        ASSERT_EQ(Text(*dialog, IDC_DOCTOR).str(), caption);
        CWnd& button = *dialog->GetDlgItem(IDC_DOCTOR);
        // Records the texts drawn while it lives; RDW_UPDATENOW makes the button paint before the
        // next line.
        platform::TextRecorder recorder;
        button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect face;
        button.GetClientRect(&face);
        std::vector<std::string> drawn;
        // Each drawn text must lie inside its cell and inside the button's face.
        for (const platform::DrawnText& text : testkit::DistinctTexts(recorder.Texts())) {
            drawn.push_back(text.text);
            EXPECT_TRUE(text.box.left >= text.cell.left && text.box.right <= text.cell.right && text.box.left >= face.left &&
                        text.box.right <= face.right)
                << "\"" << text.text << "\" is cut";
        }
        // One text, ending in "...", whose part before the dots starts the caption.
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_TRUE(drawn[0].ends_with("...")) << drawn[0];
        const std::string shown = drawn[0].substr(0, drawn[0].size() - 3);
        EXPECT_EQ(caption.rfind(shown, 0), 0u) << drawn[0];
        // The byte after the kept part must not be a UTF-8 continuation byte (bits 10xxxxxx, i.e.
        // & 0xC0 == 0x80), so the cut falls between letters.
        EXPECT_NE(static_cast<unsigned char>(caption[shown.size()]) & 0xC0, 0x80u) << "cut inside a letter";
        testkit::SaveForReview(testkit::Capture(dialog->m_hWnd), std::string("tarvic_add_patient_longest_doctor_") + c.name);
        dialog->DestroyWindow();
    }
}

// The record dialogs as a nurse sees them, saved for review.
TEST_F(Records, PicturesOfTheRecordDialogs)
{
    // A doctor and a nurse, and two patients, one with a doctor, so lists and captions have
    // content.
    AddUser("D-01", "KIM", kLevelDoctor);
    AddUser("N-01", "BERG", kLevelNurse);
    AddPatient("P-0001", "BERG", COleDateTime(2026, 3, 10, 9, 0, 0), "D-01");
    AddPatient("P-0002", "LIND", COleDateTime(2026, 3, 12, 9, 0, 0));
    // Shows, pumps so the dialog paints, captures, saves and destroys the dialog, returning the
    // picture.
    auto capture = [](CDialog& dialog, const char* name) {
        dialog.ShowWindow(SW_SHOW);
        testkit::Pump();
        const platform::Image picture = testkit::Capture(dialog.GetSafeHwnd());
        testkit::SaveForReview(picture, name);
        dialog.DestroyWindow();
        return picture;
    };
    capture(*Open<CPatientManagerDlg>(IDD_PATIENT_MANAGER), "tarvic_patient_manager");
    const platform::Image patient =
        capture(*Open<CAddPatientDlg>(IDD_ADD_PATIENT, [](CAddPatientDlg& d) { d.SetPatientId("P-0001"); }),
                "tarvic_add_patient");
    // Only the add patient picture is compared with a stored golden image; the other pictures are
    // saved for review only.
    testkit::ExpectMatchesGolden(patient, "tarvic/tests/golden/AddPatient.png", {48, 0.01});
    capture(*Open<CUserManagerDlg>(IDD_USER_MANAGER), "tarvic_user_manager");
    capture(*Open<CAddUserDlg>(IDD_ADD_USER, [](CAddUserDlg& d) { d.SetUserId("D-01"); }), "tarvic_add_user");
    capture(*Open<CManagerListDlg>(IDD_MANAGER_LIST), "tarvic_user_list");
}

} // namespace
