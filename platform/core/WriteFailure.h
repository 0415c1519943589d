// What a user is told when a file could not be written: the cause, from the system's error number
// of the failed call (GetLastError), in a few words of the layer's string table ("the disk is
// read-only", "the disk is full", ...), for the box that names the file.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Types.h"

namespace platform {

// "The file cannot be written: <cause>." for the system error `error`.
CString WriteFailureText(DWORD error);

} // namespace platform
