// Where the Qt windows go on the screen: centred by their frame, which the window manager
// adds and tells only when asked before the window is shown.
#pragma once

#include <QPoint>

class QWidget;

namespace ui::qt {

// Moves window, a top-level about to be shown, so that the window manager's frame around
// it has its top left corner at frameTopLeft.
void MoveFrameTo(QWidget &window, QPoint frameTopLeft);

// Centres window, about to be shown, by its frame on the work area of its screen; a window
// larger than the area keeps the top left corner of its frame in it.
void CentreOnScreen(QWidget &window);

} // namespace ui::qt
