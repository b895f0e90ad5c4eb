// The yardsticks for the start-up benchmark: an empty Qt window with the lookup window's
// client size, which ends on Enter; with --label, the same window showing one short label,
// which is what the least text costs a Qt window (its fonts found and loaded).
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <cstring>

namespace {

class EmptyWindow : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            close();
        else
            QWidget::keyPressEvent(event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(579, 488);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto *label = new QLabel(QStringLiteral("Регион:"), &window);
        label->move(19, 10);
    }
    window.show();
    return app.exec();
}
