// The yardstick for the start-up benchmark: an empty Qt window with the lookup window's
// client size, which ends on Enter.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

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
    window.show();
    return app.exec();
}
