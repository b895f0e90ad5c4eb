// The program: the lookup window as the main window, until it closes.
#include "app/qttranslations.h"
#include "datafiles/largebuffer.h"
#include "ui/codepage.h"
#include "forms/fMain.h"
#include "okatoimport/importcommand.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *kHelp =
    "Usage: ter_pick [REGION]\n"
    "       ter_pick --import SOURCE... [--output FILE]\n"
    "       ter_pick --version | --help\n"
    "\n"
    "Shows the entries of the OKATO classifier for the user to choose one, writes the\n"
    "choice to Sel_ok.prm in the current directory and ends. The exit status is always 0.\n"
    "\n"
    "  REGION     the two-digit region code to show (otherwise the saved region)\n"
    "  --import   convert the official OKATO data into okato.spr and exit. A SOURCE\n"
    "             is the statistics office's CSV (Windows-1251 or UTF-8), a JSON\n"
    "             file of {\"code\", \"name\"} rows, or a directory: its .csv and\n"
    "             .json files. FILE (default: okato.spr in the current directory)\n"
    "             is written all or nothing; a summary tells what was read and\n"
    "             what changed. Exit status 0, or 2 after an error (nothing written).\n"
    "  --version  print the version and exit\n"
    "  --help     print this text and exit\n"
    "\n"
    "Sel_ok.prm holds three lines in Windows-1251, each ending in CR LF: the 14-digit\n"
    "code, the name and the district's name (with its trailing blanks). \"Выход\" writes\n"
    "three empty lines; closing the window through its frame writes nothing, so a caller\n"
    "deletes an earlier Sel_ok.prm before it starts ter_pick.\n"
    "\n"
    "ter_pick.ini in the current directory names the classifier's directory (key SP in\n"
    "section [PATH]); it is created on the first start, naming the current directory,\n"
    "or, when that holds no okato.spr, the national classifier installed with the\n"
    "program (../share/ter-pick beside its directory). See ter_pick(1).\n";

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
    if (argc > 1 && std::strcmp(argv[1], okatoimport::kImportOption) == 0) {
        std::string out, err;
        const int status = okatoimport::RunImportCommand(std::vector<std::string>(argv + 2, argv + argc), out, err);
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return status;
    }

    datafiles::KeepFreedMemory();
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
