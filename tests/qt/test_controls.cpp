// Our controls' platform behaviour: the list box keeps a selected row, and the information
// box is centred on the screen.
#include "windowtest.h"

#include "ui/codepage.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTest>
#include <QStandardItemModel>
#include <QScrollBar>
#include <QListView>
#include <QTimer>

#include <functional>
#include <memory>

using namespace windowtest;

class ControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(NoTopLevelWindowsLeft()); }

    void listBoxNeverLosesItsSelection()
    {
        // Each action is something a user or a program can do to a Qt view; none of them
        // may leave a non-empty list without a selected row.
        using Action = std::function<void(ui::qt::ListBox &)>;
        const auto rowCentre = [](ui::qt::ListBox &list, int row) {
            return list.visualRect(list.model()->index(row, 0)).center();
        };
        struct Case
        {
            const char *name;
            Action act;
            int expected;
        };
        const Case cases[] = {
            {"click below the last row",
             [](ui::qt::ListBox &list) {
                 QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                                   QPoint(20, list.viewport()->height() - 5));
             },
             1},
            {"ctrl+click on the selected row",
             [&](ui::qt::ListBox &list) {
                 QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(list, 1));
             },
             1},
            {"ctrl+click on another row moves it",
             [&](ui::qt::ListBox &list) {
                 QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(list, 2));
             },
             2},
            {"press and drag into the blank area",
             [&](ui::qt::ListBox &list) {
                 QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(list, 1));
                 QMouseEvent move(QEvent::MouseMove, QPointF(20, list.viewport()->height() - 5),
                                  list.viewport()->mapToGlobal(QPointF(20, list.viewport()->height() - 5)),
                                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(list.viewport(), &move);
                 QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                                     QPoint(20, list.viewport()->height() - 5));
             },
             1},
            {"ctrl+space", [](ui::qt::ListBox &list) { QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier); }, 1},
            {"ctrl+up then ctrl+space",
             [](ui::qt::ListBox &list) {
                 QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
                 QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
             },
             0},
            {"view clearSelection", [](ui::qt::ListBox &list) { list.clearSelection(); }, 1},
            {"model clear", [](ui::qt::ListBox &list) { list.selectionModel()->clear(); }, 1},
            {"model clearSelection", [](ui::qt::ListBox &list) { list.selectionModel()->clearSelection(); }, 1},
            {"deselect",
             [](ui::qt::ListBox &list) {
                 list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Deselect);
             },
             1},
            {"toggle",
             [](ui::qt::ListBox &list) {
                 list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Toggle);
             },
             1},
            {"select nothing",
             [](ui::qt::ListBox &list) {
                 list.selectionModel()->select(QItemSelection(), QItemSelectionModel::ClearAndSelect);
             },
             1},
            {"setItemIndex(-1)", [](ui::qt::ListBox &list) { list.setItemIndex(-1); }, 1},
            {"arrow down moves it", [](ui::qt::ListBox &list) { QTest::keyClick(&list, Qt::Key_Down); }, 2},
        };
        for (const auto &c : cases) {
            ui::qt::ListBox list;
            list.resize(300, 200); // room below the three rows
            list.setRows({"a", "b", "c"});
            list.setHorizontalExtent(100); // as a rebuild sets it
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            list.setFocus();
            list.setItemIndex(1);
            c.act(list);
            QVERIFY2(list.itemIndex() == c.expected && list.selectionModel()->selectedIndexes().size() == 1,
                     qPrintable(QString("%1: row %2 of %3")
                                    .arg(c.name)
                                    .arg(list.itemIndex())
                                    .arg(list.selectionModel()->selectedIndexes().size())));
            QCOMPARE(list.selectionModel()->selectedIndexes().size(), 1);
        }

        // Only an empty list has no selected row.
        ui::qt::ListBox list;
        list.setRows({"a"});
        list.setItemIndex(0);
        list.setRows({});
        QCOMPARE(list.itemIndex(), -1);
    }

    void listBoxPlacesRowsAsAListViewDoes()
    {
        // Rows placed by their number, against a QListView of rows of the same size: after
        // each key the same current row, the same place of it and the same scroll position,
        // and the same row under points of the view.
        constexpr int kRows = 500;
        datafiles::Lines rows;
        QStandardItemModel model;
        for (int i = 0; i < kRows; ++i) {
            rows.push_back("row " + std::to_string(i));
            auto *item = new QStandardItem(QString("row %1").arg(i));
            item->setSizeHint(QSize(100, 15));
            model.appendRow(item);
        }
        ui::qt::ListBox list;
        QListView reference;
        reference.setModel(&model);
        reference.setUniformItemSizes(true);
        for (QAbstractItemView *view :
             {static_cast<QAbstractItemView *>(&list), static_cast<QAbstractItemView *>(&reference)}) {
            view->resize(300, 200);
            view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        list.setRows(rows);
        list.setHorizontalExtent(100);
        list.setItemIndex(0);
        reference.setCurrentIndex(model.index(0, 0));
        const Qt::Key keys[] = {Qt::Key_Down,     Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Up,
                                Qt::Key_PageUp,   Qt::Key_End,      Qt::Key_PageUp,   Qt::Key_Up,
                                Qt::Key_PageDown, Qt::Key_Home,     Qt::Key_PageUp};
        for (const Qt::Key key : keys) {
            QTest::keyClick(&list, key);
            QTest::keyClick(&reference, key);
            const QString step = QString("after key %1").arg(int(key), 0, 16);
            QVERIFY2(list.currentIndex().row() == reference.currentIndex().row(), qPrintable(step));
            QVERIFY2(list.itemIndex() == list.currentIndex().row(), qPrintable(step));
            QVERIFY2(list.visualRect(list.currentIndex()).topLeft()
                         == reference.visualRect(reference.currentIndex()).topLeft(),
                     qPrintable(step));
            QVERIFY2(list.verticalScrollBar()->value() == reference.verticalScrollBar()->value(), qPrintable(step));
            QVERIFY2(list.verticalScrollBar()->maximum() == reference.verticalScrollBar()->maximum(), qPrintable(step));
            for (const QPoint point : {QPoint(5, 0), QPoint(5, 14), QPoint(5, 15), QPoint(50, 100), QPoint(5, 190)})
                QVERIFY2(list.indexAt(point).row() == reference.indexAt(point).row(), qPrintable(step));
        }
        // A click selects the row under it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 47));
        QCOMPARE(list.itemIndex(), list.indexAt(QPoint(20, 47)).row());
        QCOMPARE(list.itemIndex(), list.verticalScrollBar()->value() + 3);
    }

    void boxItemsAddedInOrderGoAfterTheOthersAsGiven()
    {
        // Items known to be in the box's order go after those it holds, as given, and
        // select none; a selection there was stays.
        for (const int selected : {-1, 1}) {
            ui::qt::ComboBox box;
            box.setSorted(true);
            for (const char *item : {"b", "c"})
                box.addItemText(item);
            box.setCurrentIndex(selected);
            box.addItemsInOrder({"d", Cp(QStringLiteral("ё")), "d", ""});
            QStringList texts;
            for (int i = 0; i < box.count(); ++i)
                texts << ui::ToDisplay(box.itemText(i));
            QCOMPARE(texts, QStringList({"b", "c", "d", QStringLiteral("ё"), "d", ""}));
            QCOMPARE(box.currentIndex(), selected);
        }
    }

    void listBoxRowsLookAsTheStyleDrawsThem()
    {
        // The list draws its rows itself in the styles Qt ships; each state must come out
        // as the style's own item drawing gives it, pixel for pixel: selected or not,
        // current with the focus and selected or not, the window active or not, the list
        // disabled; in the list's font and in a taller one than its rows.
        struct Case
        {
            const char *name;
            bool active;
            bool enabled;
            int selected;
            int current;
            int points;
        };
        const Case cases[] = {
            {"active, second row selected", true, true, 1, 1, 9},
            {"active, last row selected", true, true, 3, 3, 9},
            {"current row not the selected one", true, true, 1, 2, 9},
            {"inactive", false, true, 1, 1, 9},
            {"disabled", true, false, 2, 2, 9},
            {"a font about as tall as the rows", true, true, 2, 2, 11},
            {"a font taller than the rows", true, true, 2, 2, 14},
            {"a font of an odd height taller than the rows", true, true, 2, 2, 16},
        };
        for (const char *styleName : {"Fusion", "Windows"}) {
            std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
            QVERIFY(style);
            for (const Case &c : cases) {
                QWidget other;
                other.resize(50, 50);
                ui::qt::ListBox list;
                list.setStyle(style.get());
                list.setFont(QFont(QStringLiteral("Liberation Mono"), c.points));
                list.resize(300, 120);
                list.setRows({"46000000000000  " + Cp(QStringLiteral("Московская область")), "46201000000000  x",
                              Cp(QStringLiteral("Ёлкино, «Щ» №7")), ""});
                list.setHorizontalExtent(300);
                list.show();
                QVERIFY(QTest::qWaitForWindowExposed(&list));
                if (c.active) {
                    list.activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(&list));
                } else {
                    other.show();
                    other.activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(&other));
                }
                list.setFocus();
                list.setItemIndex(c.selected);
                list.selectionModel()->setCurrentIndex(list.model()->index(c.current, 0), QItemSelectionModel::NoUpdate);
                list.setEnabled(c.enabled);
                const QImage own = list.viewport()->grab().toImage();
                QAbstractItemDelegate *const ownDelegate = list.itemDelegate();
                QStyledItemDelegate styled;
                list.setItemDelegate(&styled);
                const QImage drawnByStyle = list.viewport()->grab().toImage();
                list.setItemDelegate(ownDelegate);
                QVERIFY2(own == drawnByStyle, qPrintable(QStringLiteral("%1: %2").arg(styleName, c.name)));
            }
        }
    }

    void informationBoxIsCentredOnTheScreen()
    {
        // A long text makes the box wider than its first guess at a size.
        const QString text = QString("Укажите в настройке путь к справочникам !!! ").repeated(12);
        QRect shown;
        QTimer::singleShot(50, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->frameGeometry();
            box->defaultButton()->click();
        });
        ui::InfoMessage(textutil::Utf8Text(text.toStdString()));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(shown.isValid());
        QVERIFY2(std::abs(shown.center().x() - area.center().x()) <= 2
                     && std::abs(shown.center().y() - area.center().y()) <= 2,
                 qPrintable(QString("box centre %1,%2, screen centre %3,%4")
                                .arg(shown.center().x())
                                .arg(shown.center().y())
                                .arg(area.center().x())
                                .arg(area.center().y())));
    }
};

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
