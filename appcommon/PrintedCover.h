// The cover page both stations print before a trend: a frame round the page, the title line (the
// product, its version and when the job began), the patient's table of labels and values with
// her comment, the recording's table with the share of lost signal and, where the trend is not
// one whole recording, a note saying so, and the bottom line. Every label and value of the
// tables stays whole (PrintedTable): a table that needs it takes more lines or a smaller font,
// and the recording's section then starts lower; only a comment or a note longer than the page
// has room for is shortened at its end.
#pragma once

#include "platform/core/CString.h"

#include <vector>

class CDC;

namespace appcommon {

struct PrintedCover
{
    CString title;
    CString footer;
    CString patientCaption;
    std::vector<CString> patientLabels;
    std::vector<CString> patientValues; // the first is the patient's id
    CString comment;
    CString recordCaption;
    std::vector<CString> recordLabels;
    std::vector<CString> recordValues;
    CString loss;
    CString note;
};

// Draws `cover` on a page `width` x `height` device pixels (the printable area).
void DrawPrintedCover(CDC* dc, int width, int height, const PrintedCover& cover);

} // namespace appcommon
