// The modal file-open dialog: Qt's own, so that it behaves the same on every desktop.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

struct OpenDialogSetup
{
    QStringList filters;    // "description (pattern pattern ...)"
    int selectedFilter = 0; // preselected entry of filters
    QString fileName;       // preset in the file name box
    QString startFolder;    // empty: the current directory
};

// Shows the dialog; gives the folder of the confirmed file, or nothing when cancelled.
// The named file need not exist.
std::optional<QString> RunOpenDialog(const OpenDialogSetup &setup);

} // namespace platform
