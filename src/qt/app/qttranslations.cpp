#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

QLocale QtTextsLocale(const QLocale &user)
{
    if (user.language() == QLocale::C)
        return QLocale(QLocale::Russian, QLocale::Russia);
    return user;
}

bool InstallQtTranslations(QCoreApplication &application, const QLocale &user)
{
    // "qt" is the catalogue that pulls in qtbase and the other modules' translations.
    auto *translator = new QTranslator(&application);
    if (!translator->load(QtTextsLocale(user), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace app
