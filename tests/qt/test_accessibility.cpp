// What assistive technology is told about the controls of both windows: their names, the
// boxes the labels stand for, and the labels that report outcomes as notifications, which
// are hidden while empty (what a screen reader hears of them runs on the accessibility bus:
// tests/e2e/run_spoken.sh).
#include "windowtest.h"

#include "forms/fConf.h"
#include "forms/fMain.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace windowtest;

namespace {

struct Named
{
    const char *control;
    QString name;
};

// Each control's name as an accessibility client reads it.
void CheckNames(QWidget &window, std::initializer_list<Named> expected)
{
    for (const Named &n : expected) {
        auto *control = window.findChild<QWidget *>(QLatin1String(n.control));
        QVERIFY2(control, n.control);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible, n.control);
        QCOMPARE(accessible->text(QAccessible::Name), n.name);
    }
}

void CheckBuddy(QWidget &window, const char *label, QWidget *box)
{
    auto *l = window.findChild<QLabel *>(QLatin1String(label));
    QVERIFY2(l, label);
    QCOMPARE(l->buddy(), box);
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void lookupWindow()
    {
        TfmMain window;
        CheckNames(*QtWidget(&window),
                   {
                       {"LB", "Список объектов"},
                       {"EP", "Текст для поиска"},
                       {"CBreg", "Регион"},
                       {"CBray", "Район"},
                       {"Button1", "Очистить район"},
                       {"Bconf", "Настройка"},
                   });
        CheckBuddy(*QtWidget(&window), "Label1", QtWidget(window.CBreg));
        CheckBuddy(*QtWidget(&window), "Label2", QtWidget(window.CBray));
        // No visible change: the captions stay as they were.
        QCOMPARE(QtWidget(window.Button1)->text(), QStringLiteral("X"));
        QCOMPARE(QtWidget(window.Label2)->text(), QStringLiteral("Район:"));
    }

    void outcomeLabelsAreNotifications()
    {
        TfmMain window;
        TfmConf dialog(window);
        for (ui::AutoSizeLabel *label : {window.Linf, dialog.Ltest}) {
            QLabel *shown = QtWidget(label);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
            QCOMPARE(QAccessible::queryAccessibleInterface(shown)->role(), QAccessible::Notification);
#else
            QCOMPARE(QAccessible::queryAccessibleInterface(shown)->role(), QAccessible::StaticText);
#endif
            QVERIFY(shown->isHidden());
            label->reportStatus("Строка не найдена!");
            QVERIFY(!shown->isHidden());
            QCOMPARE(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name),
                     QStringLiteral("Строка не найдена!"));
            label->setAutoText({});
            QVERIFY(shown->isHidden());
        }
    }

    void settingsDialog()
    {
        TfmMain window;
        TfmConf dialog(window);
        CheckNames(*QtWidget(&dialog),
                   {
                       {"Edirsp", "Путь к справочникам"},
                       {"CBreg", "Регион"},
                       {"Bosn", "Выбрать путь к справочникам"},
                   });
        CheckBuddy(*QtWidget(&dialog), "Label1", QtWidget(dialog.Edirsp));
        CheckBuddy(*QtWidget(&dialog), "Label2", QtWidget(dialog.CBreg));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
