#include "console.h"

#include "cli/consoletexts.h"
#include "datafiles/wintext.h"
#include "okatoimport/importcommand.h"
#include "ui/text.h"

#include <shellapi.h>

namespace console {

HANDLE StandardHandle(DWORD stream)
{
    HANDLE handle = GetStdHandle(stream);
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        // A window program started from a console has none of its own.
        AttachConsole(ATTACH_PARENT_PROCESS);
        handle = GetStdHandle(stream);
    }
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool Print(const std::string &text, DWORD stream)
{
    HANDLE out = StandardHandle(stream);
    if (!out)
        return false;
    if (text.empty())
        return true;
    DWORD written = 0, mode = 0;
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = ui::WideUtf8(text);
        return WriteConsoleW(out, wide.data(), DWORD(wide.size()), &written, nullptr) && written == wide.size();
    }
    return WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
}

std::string WithCrLf(const std::string &text)
{
    std::string out;
    for (const char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

Arguments ReadCommandLine()
{
    Arguments result;
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> arguments;
    for (int i = 1; argv && i < argc; ++i)
        arguments.push_back(ui::Utf8Wide(argv[i]));
    result.command = cli::ParseCommandLine(arguments);
    const int regionAt = result.command.kind == cli::Command::Kind::Print ? 2 : 1;
    if (argv && regionAt < argc)
        result.region = datafiles::FromWide(argv[regionAt]);
    for (int i = 2; argv && i < argc && !result.unconvertible; ++i) {
        std::string path;
        if (!datafiles::PathFromWide(argv[i], path))
            result.unconvertible = i;
        result.importArguments.emplace_back(std::move(path));
    }
    LocalFree(argv);
    return result;
}

std::optional<int> AnswerWithoutWindow(const Arguments &arguments)
{
    const cli::Command &command = arguments.command;
    switch (command.kind) {
    case cli::Command::Kind::Version:
        Print("ter_pick " TER_PICK_VERSION "\r\n");
        return cli::kExitDone;
    case cli::Command::Kind::Help:
        Print(WithCrLf(cli::HelpText(cli::UserLanguage())));
        return cli::kExitDone;
    case cli::Command::Kind::Error:
        Print(WithCrLf(cli::ArgumentErrorLine(command, cli::UserLanguage())), STD_ERROR_HANDLE);
        return cli::kExitCannotStart;
    case cli::Command::Kind::Import: {
        textutil::Utf8Text out, err;
        int status = cli::kExitCannotStart;
        if (arguments.unconvertible)
            err = textutil::Utf8Text("ter_pick --import: argument " + std::to_string(arguments.unconvertible)
                                     + " holds a character that Windows-1251 cannot hold\n");
        else
            status = okatoimport::RunImportCommand(arguments.importArguments, cli::UserLanguage(), out, err);
        Print(WithCrLf(out.bytes()));
        Print(WithCrLf(err.bytes()), STD_ERROR_HANDLE);
        return status;
    }
    case cli::Command::Kind::Window:
    case cli::Command::Kind::Print:
        break;
    }
    return std::nullopt;
}

bool CanPrint(const Arguments &arguments)
{
    if (arguments.command.kind != cli::Command::Kind::Print || StandardHandle(STD_OUTPUT_HANDLE))
        return true;
    Print(WithCrLf(cli::NoStandardOutputLine(cli::UserLanguage())), STD_ERROR_HANDLE);
    return false;
}

} // namespace console
