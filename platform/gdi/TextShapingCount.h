// For tests of the text drawing's cache of shaped lines (platform/gdi/TextShaping.h).
#pragma once

#include <cstdint>

namespace platform {

// How many lines of text this thread has shaped so far: drawn or measured without a layout
// that the thread had already shaped for them.
std::uint64_t TextShapingsOnThisThread();

// The number of the font map this thread shapes its text with (0 before its first text), and
// whether the map of a number is still alive: held by the thread that shapes with it, or by one
// of pango's helper threads that still match or sort fonts for it.
std::uint64_t TextFontMapOfThisThread();
bool IsTextFontMapAlive(std::uint64_t map);

} // namespace platform
