// How wide a window must be for its caption (its title) to show whole.
//
// A window sized to its content, a message box with a short text, may come out narrower than its
// title bar needs: "Please, Input ID." under the caption "Tarvic II" showed "Ta...". Such a
// window asks here for the room its caption needs. The layer's own frame draws the caption in
// the caption font beside a close box; a host whose window manager draws the frames measures
// what that frame needs instead (its borders, its title font and its buttons, as far as the host
// knows them).
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <functional>

namespace platform::ui {

// The client width a top-level window of `style` and `exStyle` needs for `caption` to show
// whole in its title bar; 0 for a window without a caption.
int ClientWidthForCaption(const CString& caption, DWORD style, DWORD exStyle);

// A host's measure in place of the layer's own (null: the layer's again). It gets the caption
// and the styles and answers a client width as above, or a negative number where it cannot
// tell (then the layer's own measure answers).
using CaptionWidthMeasure = std::function<int(const CString& caption, DWORD style, DWORD exStyle)>;
void SetCaptionWidthMeasure(CaptionWidthMeasure measure);

} // namespace platform::ui
