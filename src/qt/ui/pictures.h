// The 16 x 16 button pictures, drawn in code. Qt derives the greyed disabled image.
#pragma once

#include <QIcon>

namespace ui {

QIcon ToolsPicture();   // settings
QIcon RefreshPicture(); // a circular arrow
QIcon CheckPicture();   // a blue check mark
QIcon DoorPicture();    // a door
QIcon FolderPicture();  // an open yellow folder
QIcon PenPicture();     // a hand writing with a pen
QIcon TestPicture();    // a red circular arrow around an exclamation mark

} // namespace ui
