// A bed's trend as the drawing code reads it.
#include "nyraclient/client/CClientTrendSource.h"

#include "nyraclient/client/NyraClientInfo.h"

namespace nyraclient::trend {

UINT CClientTrendSource::GetCountsOfTrendData() const
{
    return m_client.GetCountsOfTrendData();
}

bool CClientTrendSource::CopyTrendDataAtIndex(UINT index, PKParam_v110& entry) const
{
    // The store's BOOL result becomes a bool: true only when it copied entry `index` into `entry`.
    return m_client.GetTrendStore().CopyTrendDataAtIndex(index, entry) != FALSE;
}

COleDateTime CClientTrendSource::GetStartTimeOfTrend() const
{
    return m_client.GetStartTimeOfTrend();
}

NyraConfig CClientTrendSource::GetTrendConfig() const
{
    return m_client.GetConfig();
}

BYTE CClientTrendSource::GetMonitorLayout() const
{
    // The client's display mode is narrowed to a byte as it is returned, with no range check here.
    return BYTE(m_client.GetDisplayMode());
}

int CClientTrendSource::IsValidRange(int kind, UINT first, UINT count) const
{
    return m_client.IsValidRange(kind, first, count);
}

nyraclient::display::TrendReportPatient CClientTrendSource::GetReportPatient() const
{
    // Only an admitted bed passes its admitted record; any other passes null, and the monitor's
    // patient packet is passed in both cases.
    return nyraclient::display::ReportPatientOf(
        m_client.IsAdmitted() ? &m_client.GetAdmittedPatient() : nullptr, m_client.GetPatientPacket());
}

nyraclient::display::TrendReportStart CClientTrendSource::GetReportStart() const
{
    const TrendRecordedSpan span = m_client.GetTrendStore().GetRecordedSpan();
    // The flag tells the page which start it got: true with the recorded span's start, false with
    // the trend's own start.
    if (span.recorded)
        return { true, span.start };
    return { false, m_client.GetStartTimeOfTrend() };
}

UINT CClientTrendSource::GetReportFirstIndex() const
{
    return m_client.GetTrendFirstIndexShown();
}

} // namespace nyraclient::trend
