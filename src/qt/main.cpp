// The program: the lookup window as the main window, until it closes.
#include "app/qttranslations.h"
#include "datafiles/largebuffer.h"
#include "datafiles/safefile.h"
#include "ui/codepage.h"
#include "forms/fMain.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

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

struct IconImage
{
    int size;
    const unsigned int *pixels;
};
#include "iconimages.inc"

// The program's icon in the sizes title bars and task lists use, drawn at build time. Pixels
// ready in memory cost nothing to show; an image file would make Qt look for its image
// format plugins first.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const IconImage &image : kIconImages)
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(image.pixels), image.size,
                                                 image.size, QImage::Format_ARGB32_Premultiplied)));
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

    datafiles::KeepFreedMemory();
    // A save that meets a file size limit reports it; the window goes on.
    datafiles::IgnoreFileSizeSignal();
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
