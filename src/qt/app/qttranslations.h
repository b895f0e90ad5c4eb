// Qt's own texts (file dialog, context menus, standard buttons) in the user's language.
#pragma once

#include <QLocale>

class QCoreApplication;

namespace app {

// The locale whose Qt translations are loaded: the user's, and Russian for a C or POSIX
// locale, as the collation does, since the program's own texts are Russian.
QLocale QtTextsLocale(const QLocale &user);

// Installs Qt's translations for QtTextsLocale(user) from Qt's translations directory.
// Returns false, changing nothing, when there are none for that language.
bool InstallQtTranslations(QCoreApplication &application, const QLocale &user);

} // namespace app
