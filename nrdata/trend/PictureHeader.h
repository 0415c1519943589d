// The header of an exported trend picture (the central station's capture of a bed, the review
// station's export of a study): the patient's id and name and the trend speed on its first line,
// where the trend starts and when the picture was made on its second. Each text stands at its
// designed place where the line has room for it; a name too long for the first line takes a line
// of its own between the two, and only where even that leaves no room the font gets smaller, so
// that every text is whole and none stands over another.
#pragma once

#include "platform/core/CString.h"

class CDC;

namespace nrdata::trend {

struct PictureHeader
{
    CString id;    // "ID : ..."
    CString name;  // "Name : ..."
    CString speed; // "Trend Speed : ..."
    CString start; // "Record Start : ..." or "Trend Start : ..."
    CString now;   // "Current Date : ..."
};

// The band the header stands in: from the picture's top down to the first strip.
constexpr int kPictureHeaderHeight = 130;

// Draws `header` across a picture `width` pixels wide, in its top kPictureHeaderHeight pixels.
void DrawPictureHeader(CDC* dc, int width, const PictureHeader& header);

} // namespace nrdata::trend
