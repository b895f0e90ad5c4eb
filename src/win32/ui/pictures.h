// The 16 x 16 button pictures, drawn in code with GDI as icons with a transparent
// background. Each is made once and lives as long as the program.
#pragma once

#include "toolkit/layout.h"

#include "datafiles/winapi.h"

namespace ui {

HICON ToolsPicture();   // settings
HICON RefreshPicture(); // a circular arrow
HICON CheckPicture();   // a blue check mark
HICON DoorPicture();    // a door
HICON FolderPicture();  // an open yellow folder
HICON PenPicture();     // a hand writing with a pen
HICON TestPicture();    // a red circular arrow around an exclamation mark

// The picture a layout table names; null for none.
HICON PictureOf(forms::Picture picture);

} // namespace ui
