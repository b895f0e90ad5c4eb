// The program: the lookup window as the main window, until it closes.
#include "platform/codepage.h"
#include "windows/fMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::string parameter1 = argc > 1 ? platform::FromUser(QString::fromLocal8Bit(argv[1])) : std::string();
    TfmMain fmMain(parameter1);
    fmMain.show();
    app.exec();
    return 0;
}
