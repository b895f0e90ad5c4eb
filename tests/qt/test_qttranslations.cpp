// Qt's own texts in the user's language, and in Russian for a C or POSIX locale.
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

class QtTranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { qDeleteAll(qApp->findChildren<QTranslator *>()); }

    void textsOfTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("undo"); // the edit's context menu
        QTest::addColumn<QString>("open"); // the file dialog
        // One row a line: clang-format 14 would break each before its last text.
        // clang-format off
        QTest::newRow("C") << "C" << true << "&Отменить действие" << "&Открыть";
        QTest::newRow("POSIX") << "POSIX" << true << "&Отменить действие" << "&Открыть";
        QTest::newRow("Russian") << "ru_RU" << true << "&Отменить действие" << "&Открыть";
        QTest::newRow("German") << "de_DE" << true << "&Rückgängig" << "&Öffnen";
        QTest::newRow("Ukrainian") << "uk_UA" << true << "&Повернути" << "&Відкрити";
        // A language Qt has no texts for keeps Qt's own English ones.
        QTest::newRow("Greek") << "el_GR" << false << "&Undo" << "&Open";
        // clang-format on
    }

    void textsOfTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, installed);
        QFETCH(QString, undo);
        QFETCH(QString, open);
        QCOMPARE(app::InstallQtTranslations(*qApp, QLocale(locale)), installed);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), open);
        QCOMPARE(qApp->findChildren<QTranslator *>().size(), installed ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(QtTranslationsTest)
#include "test_qttranslations.moc"
