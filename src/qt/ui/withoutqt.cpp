// Compiled without Qt's headers on the include path (src/qt/CMakeLists.txt): what the
// windows' behaviour sees of this toolkit shows nothing of Qt.
#include "ui.h"
