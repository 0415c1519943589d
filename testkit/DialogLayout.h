// A check of a dialog's layout as it stands on the screen (the controls at the sizes they took,
// a colour picker's fixed height included): every shown control lies inside the dialog, no two
// controls overlap, and a group box's frame never cuts a control: each control lies either
// wholly inside the frame, below its caption, or wholly outside it, or stands in the caption
// itself (a check box titling the group). Group boxes nest or stand apart.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/msg/Wnd.h"

#include <functional>
#include <string>
#include <vector>

namespace testkit {

// The shown windows below `top`, one line each: class name, control id and rectangle in `top`'s
// client coordinates, in the order of the window tree. Two windows laid out alike give the same
// lines.
std::vector<std::string> PlacedWindows(HWND top);

// The texts `top` and every window below it draw when all of them paint once, one line each
// ("text" at its box in the drawing window's coordinates), sorted; only the texts `keep` takes
// (a clock's or a live value's text left out).
std::vector<std::string> DrawnTexts(HWND top, const std::function<bool(const std::string& text)>& keep);

// What is wrong with the layout of `dialog`'s shown children, one line per fault naming the
// control ids ("1443 crosses the frame of group 1434"); empty when nothing is.
std::vector<std::string> LayoutFaults(CWnd& dialog);

} // namespace testkit
