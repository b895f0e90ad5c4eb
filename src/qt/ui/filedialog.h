// The modal file-open dialog: Qt's own, so that it behaves the same on every desktop.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

struct OpenDialogSetup
{
    std::vector<std::string> filters; // "description (pattern pattern ...)", UTF-8
    int selectedFilter = 0;           // preselected entry of filters
    std::string fileName;             // preset in the file name box, UTF-8
    std::string startFolder;          // file-system bytes; empty: the current directory
};

// Shows the dialog; gives the folder of the confirmed file as file-system bytes, or
// nothing when cancelled. The named file need not exist.
std::optional<std::string> RunOpenDialog(const OpenDialogSetup &setup);

} // namespace ui
