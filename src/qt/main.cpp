// The program: the lookup window as the main window, until it closes.
#include "app/qttranslations.h"
#include "datafiles/largebuffer.h"
#include "datafiles/safefile.h"
#include "ui/codepage.h"
#include "forms/fMain.h"
#include "okatoimport/importcommand.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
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
    "choice to Sel_ok.prm in the current directory and ends. The exit status is 0 when\n"
    "the window ran (the result file tells the outcome) and 2 when it could not start,\n"
    "for instance without a display.\n"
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

// The exit status when no window could be opened.
constexpr int kCannotStart = 2;

// Whether the user reads Russian: the locale that messages follow, as the C library picks it.
bool RussianMessages()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return std::strncmp(value, "ru", 2) == 0;
    }
    return false;
}

// Qt's messages while it connects to the display. Without a display Qt ends the process
// with a fatal message after a few English lines; a caller then sees a crash. Here the
// messages wait until the connection is made, and a fatal one becomes one line in the
// user's language and the exit status kCannotStart, before the program has written anything.
std::vector<std::pair<QtMsgType, std::string>> g_startMessages;
QtMessageHandler g_qtHandler = nullptr;

void StartMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        g_startMessages.emplace_back(type, message.toStdString());
        return;
    }
    const char *display = std::getenv("DISPLAY");
    std::string line;
    if (RussianMessages()) {
        line = display && *display ? std::string("ter_pick: не удаётся открыть окно на дисплее \"") + display + "\"\n"
                                   : "ter_pick: не удаётся открыть окно: нет дисплея (DISPLAY не задан)\n";
    } else {
        line = display && *display ? std::string("ter_pick: cannot open a window on display \"") + display + "\"\n"
                                   : "ter_pick: cannot open a window: no display (DISPLAY is not set)\n";
    }
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(kCannotStart);
}

// Hands the messages held back at the start to Qt's own handler.
void EndOfStart()
{
    qInstallMessageHandler(g_qtHandler);
    for (const auto &[type, text] : g_startMessages) {
        if (g_qtHandler)
            g_qtHandler(type, QMessageLogContext(), QString::fromStdString(text));
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    }
    g_startMessages.clear();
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
    // A save that meets a file size limit reports it; the window goes on.
    datafiles::IgnoreFileSizeSignal();
    // Qt is given the program's name alone: its own options (-platform, -platformpluginpath,
    // -reverse, ...) would otherwise be taken out of the caller's parameters, and could make
    // it load code from a directory the caller's input names. Parameter 1 is the caller's.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    g_qtHandler = qInstallMessageHandler(StartMessage);
    QApplication app(qtArgc, qtArgv);
    EndOfStart();
    app::InstallQtTranslations(app, QLocale::system());
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("ter_pick"));
    const std::string parameter1 = argc > 1 ? ui::FromUser(QString::fromLocal8Bit(argv[1])) : std::string();
    TfmMain fmMain(parameter1);
    fmMain.show();
    app.exec();
    return 0;
}
