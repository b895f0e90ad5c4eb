#include "console.h"

#include "datafiles/wintext.h"
#include "ui/text.h"

#include <utility>
#include <vector>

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

cli::Command ReadCommandLine()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<cli::Argument> arguments;
    for (int i = 1; argv && i < argc; ++i) {
        cli::Argument &argument = arguments.emplace_back();
        argument.text = ui::Utf8Wide(argv[i]);
        argument.region = datafiles::FromWide(argv[i]);
        if (std::string path; datafiles::PathFromWide(argv[i], path))
            argument.path = std::move(path);
    }
    LocalFree(argv);
    return cli::ParseArguments(arguments);
}

} // namespace console
