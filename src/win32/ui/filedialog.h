// The modal file-open dialog: the system's own.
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
    std::string startFolder;          // Windows-1251; empty: the current directory
};

// Shows the dialog; gives the folder of the confirmed file in Windows-1251, or nothing
// when cancelled. The named file need not exist. Like the system's dialog everywhere, it
// may leave the current directory where the user browsed to.
std::optional<std::string> RunOpenDialog(const OpenDialogSetup &setup);

} // namespace ui
