// <windows.h>, with the common dialogs, as the program's Windows sources include it.
//
// The Windows API is called by its wide (W) names. Its A/W macros that share a name with a
// function of the core (ReplaceFile, FindText) are removed, so that datafiles::ReplaceFile
// and textutil::FindText keep their names in every file that sees the Windows API; and
// NOMINMAX keeps std::min and std::max usable.
#pragma once

#ifndef _WIN32
#error "winapi.h is for Windows builds only"
#endif

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>

#undef ReplaceFile
#undef FindText
