// The study information in the running station: the study's fields with the length read from
// its recording, editing the comment (Save touches only that study's comment and edit date,
// Cancel brings the stored text back), the patient's and the study's fields legible and
// read-only, a damaged recording file told and shown as far as it can be read, switching
// between the trend and the wave page, and the wave page's paper scrolling beneath its header
// and time marks.
#include "support/ReviewStation.h"

#include "tarlux/app/ReviewGlobals.h"
#include "tarlux/context/CReviewContext.h"
#include "tarlux/res/TarluxResources.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "tarlux/study/StudyRecording.h"

#include "ktutilex/KTAdo.h"
#include "nrdata/record/RecordFileFormat.h"
#include "nrdata/table/TBLStudy.h"
#include "testkit/ControlParent.h"
#include "testkit/Golden.h"
#include "testkit/TextLayout.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/host/null/NullHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace reviewtest;
using platform::host::NullHost;
using tarlux::CReviewContext;
using tarlux::CStudyInfoDlg;

namespace {

const COleDateTime kFirst(2024, 3, 5, 8, 0, 0);
const COleDateTime kSecond(2024, 3, 6, 9, 30, 0);

class StudyInfo : public testing::Test
{
protected:
    StudyInfo()
    {
        KTAdo& db = tarlux::ReviewDatabase();
        AddPatient(db, "P_1", "Siobhan", "O'Brien");
        AddStudy(db, "P_1", kFirst, 3725);
        AddStudy(db, "P_1", kSecond, 60);
        SetComment(kFirst, "first");
        SetComment(kSecond, "second");
        RecordingContents contents;
        contents.start = kFirst;
        contents.records = MakeRecords(3725, [](PKParam_v110& p, unsigned int) { p.SetFHR1(0, 140); });
        WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kFirst)), contents);
        Context().SelectPatient("P_1");
        Context().SelectStudy(StudyIdOf(kFirst));
        ReviewStation::Pump();
    }

    static CReviewContext& Context() { return *CReviewContext::GetInstance(); }
    CStudyInfoDlg& Dialog() { return m_station.View()->GetStudyInfo(); }
    CString Text(int id)
    {
        CString text;
        Dialog().GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    bool ReadOnly(int id) { return (Dialog().GetDlgItem(id)->GetStyle() & ES_READONLY) != 0; }
    void Click(int id)
    {
        Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(Dialog().GetDlgItem(id)->m_hWnd));
        ReviewStation::Pump();
    }
    static void SetComment(const COleDateTime& start, const char* comment)
    {
        TBLStudy study(&tarlux::ReviewDatabase());
        study.S_ID = "P_1";
        study.S_STUDY_ID = StudyIdOf(start);
        ASSERT_EQ(study.Get(), 1);
        study.S_COMMENT = comment;
        ASSERT_EQ(study.Update(), 1);
    }
    static TBLStudy Row(const COleDateTime& start)
    {
        TBLStudy study(&tarlux::ReviewDatabase());
        study.S_ID = "P_1";
        study.S_STUDY_ID = StudyIdOf(start);
        EXPECT_EQ(study.Get(), 1);
        return study;
    }

    ReviewFolders m_folders;
    ReviewStation m_station;
};

TEST_F(StudyInfo, FieldsOfTheStudyAndTheLengthOfItsRecording)
{
    EXPECT_EQ(Text(tarlux::IDC_STUDY_START), "2024-03-05 08:00:00");
    EXPECT_EQ(Text(tarlux::IDC_STUDY_LENGTH), "01:02:05");
    EXPECT_EQ(Text(tarlux::IDC_STUDY_COMMENT), "first");
    EXPECT_TRUE(Dialog().GetDlgItem(tarlux::IDC_STUDY_EDIT)->IsWindowEnabled());
    EXPECT_TRUE(ReadOnly(tarlux::IDC_STUDY_COMMENT));
    EXPECT_TRUE(ReviewStation::Boxes().empty());
}

TEST_F(StudyInfo, SaveChangesOnlyTheCommentAndEditDateOfThatStudy)
{
    const TBLStudy before = Row(kFirst);
    Click(tarlux::IDC_STUDY_EDIT);
    ASSERT_EQ(Dialog().GetEditMode(), 1);
    EXPECT_EQ(Text(tarlux::IDC_STUDY_EDIT), "Save");
    EXPECT_FALSE(ReadOnly(tarlux::IDC_STUDY_COMMENT));
    Dialog().SetDlgItemText(tarlux::IDC_STUDY_COMMENT, "late decelerations, O'Brien's \"note\"");
    Click(tarlux::IDC_STUDY_EDIT);

    EXPECT_EQ(Dialog().GetEditMode(), 0);
    EXPECT_EQ(Text(tarlux::IDC_STUDY_EDIT), "Edit");
    const TBLStudy after = Row(kFirst);
    EXPECT_EQ(after.S_COMMENT, "late decelerations, O'Brien's \"note\"");
    EXPECT_NE(after.S_EDIT_DATE, before.S_EDIT_DATE);
    EXPECT_EQ(after.S_START_TIME, before.S_START_TIME);
    EXPECT_EQ(after.S_LENGTH, before.S_LENGTH);
    EXPECT_EQ(Row(kSecond).S_COMMENT, "second");
    EXPECT_EQ(Text(tarlux::IDC_STUDY_COMMENT), "late decelerations, O'Brien's \"note\"");
}

TEST_F(StudyInfo, CancelRestoresTheStoredComment)
{
    Click(tarlux::IDC_STUDY_EDIT);
    Dialog().SetDlgItemText(tarlux::IDC_STUDY_COMMENT, "typed and dropped");
    Click(tarlux::IDC_STUDY_CANCEL);
    EXPECT_EQ(Dialog().GetEditMode(), 0);
    EXPECT_EQ(Text(tarlux::IDC_STUDY_COMMENT), "first");
    EXPECT_EQ(Row(kFirst).S_COMMENT, "first");
    EXPECT_FALSE(Dialog().GetDlgItem(tarlux::IDC_STUDY_CANCEL)->IsWindowEnabled());
}

// The patient's and the study's fields, drawn as they stand on the screen: the darkest ink inside
// each field stands out from the field's own grey at least 4.5:1. They stay read-only (a click
// and keys typed into one change nothing) and out of the tab order.
TEST_F(StudyInfo, ThePatientAndStudyFieldsReadWellAndStayReadOnly)
{
    CWnd& patient = m_station.View()->GetPatientInfo();
    const struct
    {
        CWnd* dialog;
        int id;
    } fields[] = { { &patient, tarlux::IDC_PINFO_ID },       { &patient, tarlux::IDC_PINFO_NAME },
                   { &Dialog(), tarlux::IDC_STUDY_START },   { &Dialog(), tarlux::IDC_STUDY_LENGTH },
                   { &Dialog(), tarlux::IDC_STUDY_COMMENT } };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.id);
        CWnd* edit = field.dialog->GetDlgItem(field.id);
        CString before;
        edit->GetWindowText(before);
        ASSERT_FALSE(before.IsEmpty());
        EXPECT_EQ(edit->GetStyle() & (ES_READONLY | WS_TABSTOP), DWORD(ES_READONLY));

        edit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        const platform::Image picture = testkit::Capture(edit->m_hWnd);
        // Inside the border: the paper is the commonest colour, the ink the one farthest from it.
        std::map<std::uint32_t, int> counts;
        for (int y = 2; y < picture.Height() - 2; ++y)
            for (int x = 2; x < picture.Width() - 2; ++x)
                ++counts[picture.Pixel(x, y) & 0xFFFFFF];
        ASSERT_FALSE(counts.empty());
        const auto rgb = [](std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); };
        const COLORREF paper =
            rgb(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
        double ink = 1;
        for (const auto& [pixel, count] : counts)
            ink = std::max(ink, testkit::ContrastRatio(rgb(pixel), paper));
        EXPECT_GE(ink, 4.5);

        CRect box;
        edit->GetWindowRect(&box);
        NullHost::Click(box.CenterPoint().x, box.CenterPoint().y);
        ReviewStation::Pump();
        EXPECT_EQ(::GetFocus(), edit->m_hWnd); // the keys reach the field
        NullHost::TypeText("x");
        NullHost::PressKey(VK_BACK);
        NullHost::PressKey(VK_DELETE);
        ReviewStation::Pump();
        CString after;
        edit->GetWindowText(after);
        EXPECT_EQ(after, before);
    }
}

TEST_F(StudyInfo, TheTabsSwitchBetweenTrendAndWavePage)
{
    EXPECT_TRUE(Dialog().GetTrendPage().IsWindowVisible());
    EXPECT_FALSE(Dialog().GetWavePage().IsWindowVisible());
    Dialog().SelectPage(CStudyInfoDlg::kWavePage);
    EXPECT_FALSE(Dialog().GetTrendPage().IsWindowVisible());
    EXPECT_TRUE(Dialog().GetWavePage().IsWindowVisible());
    EXPECT_EQ(Dialog().GetTabCtrl().GetPreviousSelection(), CStudyInfoDlg::kTrendPage);
    // No visual style here: the tab control paints plainly.
    EXPECT_EQ(Dialog().GetTabCtrl().IsThemed(), 0);

    // A study whose file is missing is told once and shows its row all the same.
    Context().SelectStudy(StudyIdOf(kSecond));
    ReviewStation::Pump();
    EXPECT_EQ(ReviewStation::Boxes().size(), 1u);
    EXPECT_EQ(Text(tarlux::IDC_STUDY_COMMENT), "second");
    EXPECT_EQ(Text(tarlux::IDC_STUDY_LENGTH), "00:00:00");
}

// A recording file that can be read only in part says so once, names the file and shows what
// could be read: bytes after the recording's records are no trend, and a damaged head still
// lets its records be shown.
TEST_F(StudyInfo, ADamagedRecordingFileIsToldAndWhatCanBeReadIsShown)
{
    const CString path = tarlux::StudyRecordingPath("P_1", StudyIdOf(kSecond));
    RecordingContents contents;
    contents.start = kSecond;
    contents.records = MakeRecords(60, [](PKParam_v110& p, unsigned int) { p.SetFHR1(0, 140); });
    const struct
    {
        const char* name;
        std::function<void(std::fstream&)> damage;
        const char* length;
        const char* says;
    } cases[] = {
        { "two records' worth of bytes after the recording",
          [](std::fstream& file) {
              file.seekp(0, std::ios::end);
              file << std::string(216, '\x5A');
          },
          "00:01:00", "Its first 00:01:00 (hours:minutes:seconds) are shown" },
        { "a head whose magic is gone",
          [](std::fstream& file) {
              file.seekp(0);
              file << std::string(10, '\0');
          },
          "00:01:00", "Its first 00:01:00 (hours:minutes:seconds) are shown" },
        { "a file cut inside its wave area",
          [&](std::fstream&) { std::filesystem::resize_file(static_cast<const char*>(path), 5000); },
          "00:00:00", "none of its trend can be read" },
        // Whole records all the same: only its study row tells that the rest is lost.
        { "a file cut short at its 20th record",
          [&](std::fstream&) {
              std::filesystem::resize_file(static_cast<const char*>(path),
                                           nrdata::record::kHeadSize + 20 * nrdata::record::kRecordSize);
          },
          "00:00:20",
          "it was cut short. It holds 00:00:20 (hours:minutes:seconds) of the 00:01:00 its study record names" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Context().SelectStudy(StudyIdOf(kFirst));
        ReviewStation::Pump();
        ReviewStation::Boxes();
        WriteRecording(path, contents);
        {
            std::fstream file(static_cast<const char*>(path), std::ios::in | std::ios::out | std::ios::binary);
            c.damage(file);
        }
        Context().SelectStudy(StudyIdOf(kSecond));
        ReviewStation::Pump();
        const auto boxes = ReviewStation::Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        const std::string text = static_cast<const char*>(boxes[0].text);
        EXPECT_NE(text.find("The recording file is damaged"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find(static_cast<const char*>(path)), std::string::npos) << text;
        EXPECT_EQ(Text(tarlux::IDC_STUDY_LENGTH), c.length);
        EXPECT_EQ(Text(tarlux::IDC_STUDY_COMMENT), "second");
    }
    // A whole file says nothing.
    Context().SelectStudy(StudyIdOf(kFirst));
    ReviewStation::Pump();
    EXPECT_TRUE(ReviewStation::Boxes().empty());
}

// Rolling the wheel over the wave page, right after its tab was clicked (the focus on the tabs),
// moves the paper and its label column up beneath the band that holds the sweep speed, the
// record start and the time marks, which stays in view as it stood, with no grid line running
// through it; so it stays after the user switches to the trend page and back. With the focus on
// the strip the keys move it: the arrows a step, Page Up and Page Down a page sideways, Home and
// End to its ends.
TEST_F(StudyInfo, TheWavePageScrollsItsPaperBeneathItsHeaderAndTimeMarks)
{
    RecordingContents contents;
    contents.start = kSecond;
    contents.records = MakeRecords(60, [](PKParam_v110& p, unsigned int) { p.SetFHR1(0, 140); });
    contents.waves = ScriptedWaves();
    contents.hasWaveTime = true;
    contents.waveTime = COleDateTime(2024, 3, 6, 9, 31, 10);
    WriteRecording(tarlux::StudyRecordingPath("P_1", StudyIdOf(kSecond)), contents);
    Context().SelectStudy(StudyIdOf(kSecond));
    ReviewStation::Pump();

    tarlux::CThemeTabCtrl& tabs = Dialog().GetTabCtrl();
    const auto clickTab = [&](int tab) {
        CRect item;
        tabs.GetItemRect(tab, &item);
        tabs.ClientToScreen(&item);
        testkit::ClickPumped(item.CenterPoint());
    };
    tarlux::CWaveViewCtrl& view = Dialog().GetWavePage().GetWaveView();
    // What the view shows against the whole strip drawn unscrolled, the band above the paper
    // where it stood and the rest `vpos` pixels higher: the pixels that differ.
    const auto strayPixels = [&](int vpos) {
        ReviewStation::Pump();
        const platform::Image shown = testkit::Capture(view.m_hWnd);
        CRect window;
        view.GetWindowRect(&window);
        CPoint origin(0, 0);
        view.ClientToScreen(&origin);
        CRect client;
        view.GetClientRect(&client);
        CClientDC screen(&view);
        CDC paper;
        CBitmap bitmap;
        const CRect canvas = view.GetCanvasRect();
        EXPECT_TRUE(paper.CreateCompatibleDC(&screen));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, canvas.Width(), canvas.Height()));
        paper.SelectObject(&bitmap);
        view.DrawView(&paper, canvas, 0, 0);
        int stray = 0;
        const int band = view.GetLayout().HeaderBottom();
        for (int y = 0; y < client.Height() && y + vpos < canvas.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const COLORREF drawn = paper.GetPixel(x, y < band ? y : y + vpos);
                const std::uint32_t rgb = (GetRValue(drawn) << 16) | (GetGValue(drawn) << 8) | GetBValue(drawn);
                if ((shown.Pixel(x + origin.x - window.left, y + origin.y - window.top) & 0xFFFFFF) != rgb)
                    ++stray;
            }
        return stray;
    };

    clickTab(CStudyInfoDlg::kWavePage);
    ASSERT_TRUE(view.IsWindowVisible());
    CRect screen;
    view.GetWindowRect(&screen);
    ASSERT_EQ(::GetFocus(), tabs.m_hWnd);
    platform::host::NullHost::Wheel(-1, screen.CenterPoint().x, screen.CenterPoint().y);
    ReviewStation::Pump();
    ASSERT_EQ(view.GetScrollPos(SB_VERT), tarlux::CWaveViewCtrl::kScrollPage);
    EXPECT_EQ(strayPixels(tarlux::CWaveViewCtrl::kScrollPage), 0);
    testkit::SaveForReview(testkit::Capture(view.m_hWnd), "tarlux_wave_scrolled");

    clickTab(CStudyInfoDlg::kTrendPage);
    clickTab(CStudyInfoDlg::kWavePage);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), tarlux::CWaveViewCtrl::kScrollPage);
    EXPECT_EQ(strayPixels(view.GetScrollPos(SB_VERT)), 0);
    testkit::SaveForReview(testkit::Capture(view.m_hWnd), "tarlux_wave_scrolled_after_tabs");

    testkit::ClickPumped(screen.CenterPoint());
    ASSERT_EQ(::GetFocus(), view.m_hWnd);
    testkit::SaveForReview(testkit::Capture(view.m_hWnd), "tarlux_wave_focused");
    int minimum = 0;
    int maximum = 0;
    view.GetScrollRange(SB_HORZ, &minimum, &maximum);
    const int right = maximum - tarlux::CWaveViewCtrl::kScrollPage + 1;
    const int step = tarlux::CWaveViewCtrl::kKeyStep;
    ASSERT_GT(right, step) << "the strip is hardly wider than the page";
    const struct
    {
        int key;
        int bar;
        int to;
    } keys[] = {
        { VK_END, SB_HORZ, right },
        { VK_HOME, SB_HORZ, 0 },
        { VK_RIGHT, SB_HORZ, step },
        { VK_NEXT, SB_HORZ, right },
        { VK_LEFT, SB_HORZ, right - step },
        { VK_PRIOR, SB_HORZ, 0 },
        { VK_UP, SB_VERT, tarlux::CWaveViewCtrl::kScrollPage - step },
    };
    for (const auto& k : keys) {
        platform::host::NullHost::PressKey(k.key);
        ReviewStation::Pump();
        EXPECT_EQ(view.GetScrollPos(k.bar), k.to) << "key " << k.key;
        EXPECT_EQ(::GetFocus(), view.m_hWnd) << "key " << k.key;
    }
}

} // namespace
