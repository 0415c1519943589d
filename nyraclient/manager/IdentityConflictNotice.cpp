/*
 * Tell builds a conflict's text and queues it, then PostShow posts one WM_SHOW_CONFLICT to the
 * hidden window. WindowProc takes that message and calls ShowNext, which leaves the queue alone
 * while another bed's box is open, or pops the front entry and shows it as a modeless notice. When
 * a box closes, its callback calls PostShow again, so the next waiting entry follows. m_bPosted
 * keeps at most one show message pending, and bed pointers are only compared, never used.
 */
#include "nyraclient/manager/IdentityConflictNotice.h"

#include "nyraclient/res/NyraClientStrings.h"

#include "ktutil/KTGF.h"
#include "platform/msg/WindowApi.h"
#include "platform/ui/dialogs/MessageBoxDialog.h"

#include <algorithm>

namespace {

// The patient the monitor announced, as messages name a patient; a monitor may announce none.
CString AnnouncedText(const TBLPatientRow& announced)
{
    CString id = announced.P_ID, first = announced.P_FIRST_NAME, last = announced.P_LAST_NAME;
    // Trim works on the local copies. Only when id, first and last name are all blank does the box
    // use the no-patient text.
    if (id.Trim().IsEmpty() && first.Trim().IsEmpty() && last.Trim().IsEmpty())
        return KTGF::GetString(nyraclient::IDS_CONFLICT_NO_PATIENT);
    return PatientText(announced);
}

} // namespace

IdentityConflictNotice::IdentityConflictNotice() = default;

IdentityConflictNotice::~IdentityConflictNotice()
{
    // The open box goes before the hidden window. Either may be missing when it was never created
    // or creation failed.
    if (m_box != nullptr && m_box->GetSafeHwnd() != nullptr)
        m_box->DestroyWindow();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL IdentityConflictNotice::CreateNotice(nyraclient::NoticeSite site)
{
    m_site = std::move(site);
    // A second call keeps the new site but creates nothing, so the manager can call this before
    // every Tell.
    if (GetSafeHwnd() != nullptr)
        return TRUE;
    // A zero-sized popup without WS_VISIBLE: it is never seen and only receives the posted show
    // message.
    return CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}

CString IdentityConflictNotice::Text(const IdentityConflict& conflict)
{
    using namespace nyraclient;
    CString bed, number;
    bed.Format("%d", conflict.bedNumber);
    number.Format("%d", conflict.announcedNumber);
    const CString admitted = PatientText(conflict.admitted);
    const CString announced = AnnouncedText(conflict.announced);
    CString text;
    // When the monitor's number differs, the text names the number, the bed and the admitted
    // patient, and names the announced patient only if that differs too. Otherwise only the
    // patient differs.
    if (conflict.OtherNumber()) {
        text = KTGF::GetFormattedString(IDS_CONFLICT_OTHER_MONITOR, { number, bed, admitted });
        if (conflict.otherPatient)
            text += " " + KTGF::GetFormattedString(IDS_CONFLICT_ANNOUNCES, { announced });
    } else {
        text = KTGF::GetFormattedString(IDS_CONFLICT_OTHER_PATIENT, { bed, announced, admitted });
    }
    text += "\n\n" + KTGF::GetFormattedString(IDS_CONFLICT_KEPT, { admitted });
    if (conflict.otherPatient)
        text += " " + KTGF::GetString(IDS_CONFLICT_SENT_AGAIN);
    text += "\n\n" + KTGF::GetFormattedString(IDS_CONFLICT_WHAT_TO_DO, { admitted });
    return text;
}

void IdentityConflictNotice::Tell(const void* bed, const IdentityConflict& conflict)
{
    ++m_nTold;
    const CString text = Text(conflict);
    // A null bed never matches, so conflicts of a forgotten bed each get an entry of their own.
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                      [&](const Waiting& w) { return bed != nullptr && w.bed == bed; });
    // A waiting entry of the same bed takes the newer text in place and keeps its position and
    // flag. If the open box is this bed's, the entry goes to the front marked replacesOpen so
    // ShowNext swaps it in at once. Otherwise it joins the back.
    if (waiting != m_waiting.end())
        waiting->text = text;
    else if (bed != nullptr && GetBox() != nullptr && m_boxBed == bed)
        m_waiting.push_front(Waiting { bed, text, true });
    else
        m_waiting.push_back(Waiting { bed, text, false });
    // Showing waits for the posted message, so the receive pass that called Tell ends first and a
    // second packet of the same announcement merges into this entry.
    PostShow();
}

void IdentityConflictNotice::ForgetBed(const void* bed)
{
    if (bed == nullptr)
        return;
    // These entries stay queued and are still shown, but with a null bed no later conflict merges
    // into them.
    for (Waiting& waiting : m_waiting)
        if (waiting.bed == bed)
            waiting.bed = nullptr;
    if (m_boxBed == bed)
        m_boxBed = nullptr;
}

HWND IdentityConflictNotice::GetBox() const
{
    return m_box != nullptr ? m_box->GetSafeHwnd() : nullptr;
}

void IdentityConflictNotice::PostShow()
{
    // With no window nothing is posted. When PostMessage fails the flag stays false, so the next
    // call tries again.
    if (m_bPosted || GetSafeHwnd() == nullptr)
        return;
    m_bPosted = ::PostMessage(GetSafeHwnd(), WM_SHOW_CONFLICT, 0, 0) != FALSE;
}

LRESULT IdentityConflictNotice::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SHOW_CONFLICT)
        return CWnd::WindowProc(message, wParam, lParam);
    // Cleared before ShowNext, so a PostShow made while showing can post again.
    m_bPosted = false;
    ShowNext();
    return 0;
}

void IdentityConflictNotice::ShowNext()
{
    if (m_waiting.empty())
        return;
    // A copy, because pop_front below destroys the front entry.
    const Waiting next = m_waiting.front();
    // Example: bed A's box is open and bed B's entry is at the front, so B waits. If A's own entry
    // were at the front (replacesOpen), A's box would be destroyed and the new text shown.
    if (GetBox() != nullptr && !next.replacesOpen)
        return; // its turn comes when the open box is closed
    m_waiting.pop_front();
    if (GetBox() != nullptr)
        m_box->DestroyWindow();
    ShowBox(next);
}

void IdentityConflictNotice::ShowBox(const Waiting& waiting)
{
    platform::msg::MessageBoxRequest request;
    request.owner = m_site.owner ? m_site.owner() : nullptr;
    request.text = waiting.text;
    request.type = MB_OK | MB_ICONWARNING;
    // Assigning destroys the previous dialog object, whose window was already closed or destroyed.
    m_box = std::make_unique<CMessageBoxDialog>(request);
    m_boxBed = waiting.bed;
    // The answer comes from inside the box's own handler: the next box follows once it returned.
    if (!m_box->CreateModeless([this](int) { PostShow(); })) {
        // This entry is dropped. Entries behind it wait until a later Tell posts again.
        m_box.reset();
        m_boxBed = nullptr;
        return;
    }
    // The callback hands the box's handle to the site's placement each time it is shown or placed
    // again. Without a place function the box keeps its own position.
    m_box->ShowNotice([this] {
        if (m_site.place)
            m_site.place(GetBox());
    });
}
