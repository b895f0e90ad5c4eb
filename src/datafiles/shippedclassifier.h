// Where the national classifier shipped with the program lies: found from the program's
// own file, so that an installation to any prefix, or an unpacked Windows folder, finds it.
#pragma once

#include <string>

namespace datafiles {

// The directory of the shipped classifier, without a trailing delimiter, when an okato.spr
// (in any letter case) is a regular file there; empty otherwise. On Linux it is
// ../share/ter-pick beside the program's bin directory (/usr/bin/ter_pick gives
// /usr/share/ter-pick), on Windows the directory of ter_pick.exe.
std::string ShippedClassifierDirectory();

} // namespace datafiles
