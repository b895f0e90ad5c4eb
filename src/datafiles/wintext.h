// Windows-1251 text and the UTF-16 of the Windows API; Windows builds only.
//
// The program's bytes (the classifier, the settings, the result file, and paths as the core
// holds them) are Windows-1251 whatever the system's ANSI code page is, so every call into
// Windows converts with these functions and uses the wide (W) API, never the A functions or
// CP_ACP. The text forms serve display; the path forms are exact or fail.
#pragma once

#include <string>
#include <string_view>

namespace datafiles {

// The code page of the program's bytes.
inline constexpr unsigned kTextCodePage = 1251;

// Each byte as its character. Windows-1251 gives every byte one (0x98, which it leaves
// unassigned, becomes U+0098), so the text converts back unchanged.
std::wstring ToWide(std::string_view cp1251);

// Each character as its byte; a character that Windows-1251 cannot hold becomes '?' (one
// beyond U+FFFF may become "??"), without a best-fit guess: "é" gives "?", not "e".
std::string FromWide(std::wstring_view wide);

// The path forms: false, with the output cleared, when path holds a NUL byte or wide a
// character that Windows-1251 cannot hold (or a NUL), so that a file is never opened,
// created or named under a '?' or a cut-off name in place of the real one.
bool PathToWide(std::string_view path, std::wstring &wide);
bool PathFromWide(std::wstring_view wide, std::string &path);

} // namespace datafiles
