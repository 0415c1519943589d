// NyraClientInfo and its recording: the recorder (nyraclient/record/CRecorder.h) runs the file
// thread; the client starts and stops it, feeds it, and answers its questions.
#include "nyraclient/client/NyraClientInfo.h"

#include "platform/core/Check.h"

// ==== start and stop =============================================================================

void NyraClientInfo::RecordStart(const char* lpszDataPath, TBLStudy& study)
{
    WARD_CHECK_UI_THREAD();
    if (m_Recorder.IsRecording())
        return;
    // Start receives the filed patient packet (built from the admitted patient once one is
    // admitted) and this window with WM_RECORD_UPDATE, which OnRecordUpdate below handles.
    if (m_Recorder.Start(lpszDataPath, study, m_MonitorPacket, CopyFiledPatientPacket(), m_bDemo, this, WM_RECORD_UPDATE)) {
        m_TrendStore.RequestClear(study.S_START_TIME);
        {
            std::lock_guard lock(m_SettingsLock);
            // Written under the settings lock because GetRecordStartTime reads the study's start
            // time under that lock.
            m_Study = study;
        }
        m_Recorder.SetWaveSaveFlag();
    }
    // The caption icons are reset whether or not Start succeeded; only an already running
    // recording skips this.
    ForEachBedWindow([](NyraBedWindow* wnd) { wnd->ResetIconStatus(); });
}

void NyraClientInfo::RecordStop() { m_Recorder.Stop(); }

LRESULT NyraClientInfo::OnRecordUpdate(WPARAM wParam, LPARAM lParam)
{
    // The file thread's updates arrive as WM_RECORD_UPDATE on this window's thread, and the
    // recorder handles them there.
    m_Recorder.OnFileThreadUpdate(wParam, lParam);
    return 0;
}

// ==== the recorder's questions ===================================================================

BYTE NyraClientInfo::GetRecordECGLead() const { return m_MonitorPacket.GetECGLead(); }

void NyraClientInfo::OnRecordProgress() { SendMsgToParent(CLIENT_NOTIFY_RECORD_UPDATE, 0); }

void NyraClientInfo::OnRecordEnding() { SendMsgToParent(CLIENT_NOTIFY_RECORD_END, 0); }

void NyraClientInfo::OnRecordHoldChanged() { SendMsgToParent(CLIENT_NOTIFY_RECORD_HELD, 0); }

void NyraClientInfo::OnRecordEnded()
{
    {
        std::lock_guard lock(m_SettingsLock);
        // With the study cleared, GetRecordStartTime returns a default start time.
        m_Study = TBLStudy();
    }
    ForEachBedWindow([](NyraBedWindow* wnd) { wnd->ResetIconStatus(); });
}
