// Who may read what the programs write. The stations keep patient data (the database, the
// recordings, captures, run logs, crash reports): every file and folder a program creates is its
// owner's alone, files 0600 and folders 0700, whatever the user's umask would allow. Both
// stations run as one user, as does the medical-record program they start, so they still read
// each other's files. Files and folders that exist keep their modes.
#pragma once

#include "platform/core/Types.h"

namespace platform {

// Applies the rule to the process from now on; called once at a program's start.
void CreateFilesForOwnerOnly();
// Makes one file (0600) or folder (0700) its owner's alone, for what a library creates before
// the program's start has applied the rule (a run log opened as the library loads). FALSE when
// the path cannot be changed.
BOOL MakeOwnerOnly(LPCTSTR path);
// Takes every right of the group and of others from a file or folder that exists (a file put in
// place by a copy keeps the mode it came with), leaving the owner's rights as they are: a
// read-only file stays read-only. TRUE when nobody else may use it now.
BOOL RemoveOthersRights(LPCTSTR path);

} // namespace platform
