// Windows-1251 at the display boundary: classifier bytes are decoded only to be shown,
// and only what the user types is encoded.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ui {

QString ToDisplay(std::string_view bytes);
std::string FromUser(const QString &text);

// The character a Windows-1251 byte stands for.
char16_t CharOf(unsigned char byte);

// Paths are file-system bytes, not Windows-1251.
QString PathToDisplay(const std::string &path);
std::string PathFromUser(const QString &path);

} // namespace ui
