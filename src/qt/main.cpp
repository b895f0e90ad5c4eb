// The program: the lookup window as the main window, until it closes.
#include "app/qttranslations.h"
#include "ui/codepage.h"
#include "forms/fMain.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *kHelp =
    "Usage: ter_pick [REGION]\n"
    "       ter_pick --version | --help\n"
    "\n"
    "Shows the entries of the OKATO classifier for the user to choose one, writes the\n"
    "choice to Sel_ok.prm in the current directory and ends. The exit status is always 0.\n"
    "\n"
    "  REGION     the two-digit region code to show (otherwise the saved region)\n"
    "  --version  print the version and exit\n"
    "  --help     print this text and exit\n"
    "\n"
    "Sel_ok.prm holds three lines in Windows-1251, each ending in CR LF: the 14-digit\n"
    "code, the name and the district's name (with its trailing blanks). \"Выход\" writes\n"
    "three empty lines; closing the window through its frame writes nothing, so a caller\n"
    "deletes an earlier Sel_ok.prm before it starts ter_pick.\n"
    "\n"
    "ter_pick.ini in the current directory names the classifier's directory (key SP in\n"
    "section [PATH]); it is created on the first start. See ter_pick(1).\n";

// The program's icon drawn from its SVG at the sizes title bars and task lists use; each
// size costs start-up time, so only three.
QIcon ProgramIcon()
{
    QSvgRenderer svg(QStringLiteral(":/ter_pick.svg"));
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before Qt starts, so that they need no display and touch no file.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("ter_pick " TER_PICK_VERSION "\n", stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }

    QApplication app(argc, argv);
    app::InstallQtTranslations(app, QLocale::system());
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("ter_pick"));
    const std::string parameter1 = argc > 1 ? ui::FromUser(QString::fromLocal8Bit(argv[1])) : std::string();
    TfmMain fmMain(parameter1);
    fmMain.show();
    app.exec();
    return 0;
}
