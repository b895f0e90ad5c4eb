// The program: the lookup window as the main window, until it closes.
#include "app/qttranslations.h"
#include "datafiles/largebuffer.h"
#include "datafiles/safefile.h"
#include "ui/codepage.h"
#include "ui/qtwidgets.h"
#include "forms/fMain.h"
#include "cli/consoletexts.h"
#include "cli/program.h"
#include "cli/standardstreams.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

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
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(image.pixels), image.size, image.size,
                                                 QImage::Format_ARGB32_Premultiplied)));
    return icon;
}

// Qt's messages while it connects to the display. Without a display Qt ends the process
// with a fatal message after a few English lines; a caller then sees a crash. Here the
// messages wait until the connection is made, and a fatal one becomes one line in the
// user's language and the exit status cli::kExitCannotStart, before the program has written
// anything.
std::vector<std::pair<QtMsgType, std::string>> g_startMessages;
QtMessageHandler g_qtHandler = nullptr;

void StartMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        g_startMessages.emplace_back(type, message.toStdString());
        return;
    }
    const char *display = std::getenv("DISPLAY");
    const std::string line = cli::NoDisplayLine(cli::UserLanguage(), display ? display : "");
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(cli::kExitCannotStart);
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
    cli::PosixConsole console;
    // Everything but the window is answered before Qt starts, needing no display and
    // touching no file.
    const cli::Command command = cli::ParseCommandLine(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                                                                : std::vector<std::string>());
    if (const std::optional<int> status = cli::AnswerWithoutWindow(command, console))
        return *status;

    datafiles::KeepFreedMemory();
    // A save that meets a file size limit reports it; the window goes on.
    datafiles::IgnoreFileSizeSignal();
    // Qt is given the program's name alone: its own options (-platform, -platformpluginpath,
    // -reverse, ...) would otherwise be taken out of the caller's parameters, and could make
    // it load code from a directory the caller's input names. Parameter 1 is the caller's.
    int qtArgc = 1;
    char name[] = "ter_pick";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    g_qtHandler = qInstallMessageHandler(StartMessage);
    QApplication app(qtArgc, qtArgv);
    EndOfStart();
    app::InstallQtTranslations(app, QLocale::system());
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("ter_pick"));
    TfmMain fmMain(ui::FromUser(QString::fromLocal8Bit(command.region.c_str())));
    if (command.kind == cli::Command::Kind::Print)
        fmMain.setResultDestination(ResultDestination::Kept);
    ui::QtWidget(&fmMain)->show();
    app.exec();
    return cli::EndOfRun(command, fmMain.outcome(), fmMain.WorkList, console);
}
