// The state of one printed trend, from the print dialog's OK to the end of the job: the bed,
// what the user chose, the page plan once the printer's page is known, and what the pages
// report (the time the job began, the bed's trend length then and its recording in it).
#pragma once

#include "tarvic/view/TrendPrintPlan.h"

#include "nyraclient/trend/CTrendStore.h"

#include "platform/core/OleDateTime.h"

#include <optional>

class NyraClientInfo;

namespace tarvic {

struct TrendPrintJob
{
    NyraClientInfo* client { nullptr };
    TrendPrintChoice choice;
    std::optional<TrendPrintPlan> plan;
    COleDateTime started;
    UINT trendCount { 0 };
    // Where the bed's recording lies in the trend when the job began.
    TrendRecordedSpan recorded;
};

} // namespace tarvic
