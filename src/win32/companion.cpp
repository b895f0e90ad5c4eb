// ter_pick.com, the console companion of ter_pick.exe. A prompt finds it first (.COM comes
// before .EXE in PATHEXT) and, as a console program, waits for it and takes its exit status.
// It answers the commands that need no window itself; for the window it starts ter_pick.exe
// beside it with the same arguments and standard streams, waits for it and ends with its
// status. ter_pick.exe stays a window program: started directly, it opens no console.
#include "console.h"

#include "cli/consoletexts.h"
#include "ui/text.h"

#include <optional>
#include <string>

namespace {

// The command line with the program's own name replaced by target, the rest unchanged.
std::wstring CommandLineFor(const std::wstring &target)
{
    const wchar_t *rest = GetCommandLineW();
    // The name ends at the closing quote, or at the first blank when it is not quoted.
    if (*rest == L'"') {
        for (++rest; *rest && *rest != L'"'; ++rest) { }
        if (*rest)
            ++rest;
    } else {
        while (*rest && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    return L'"' + target + L'"' + rest;
}

// A stream of the window program: the companion's own handle when it is a file or a pipe; a
// console is reached through a pipe whose text the companion writes to it, as the console
// wants it (a window program cannot write to a console it is not attached to).
struct Stream
{
    DWORD id;
    HANDLE child = nullptr; // inheritable, for the window program
    HANDLE relay = nullptr; // the pipe's end the companion reads, or null
    HANDLE thread = nullptr;
};

void OpenStream(Stream &stream)
{
    HANDLE own = GetStdHandle(stream.id);
    if (!own || own == INVALID_HANDLE_VALUE)
        return;
    DWORD mode = 0;
    if (!GetConsoleMode(own, &mode)) {
        DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &stream.child, 0, TRUE, DUPLICATE_SAME_ACCESS);
        return;
    }
    if (stream.id == STD_INPUT_HANDLE)
        return; // the window reads nothing from a console
    SECURITY_ATTRIBUTES inherit {sizeof inherit, nullptr, TRUE};
    if (CreatePipe(&stream.relay, &stream.child, &inherit, 0))
        SetHandleInformation(stream.relay, HANDLE_FLAG_INHERIT, 0);
}

DWORD WINAPI Relay(void *parameter)
{
    Stream &stream = *static_cast<Stream *>(parameter);
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(stream.relay, buffer, sizeof buffer, &read, nullptr) && read)
        text.append(buffer, read);
    console::Print(text, stream.id);
    return 0;
}

// The window program beside this one, under the same name.
std::wstring WindowProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    if (path.size() > 4)
        path.replace(path.size() - 4, 4, L".exe");
    return path;
}

// Starts the window program, suspended, with the companion's streams.
bool StartSuspended(const std::wstring &path, Stream (&streams)[3], PROCESS_INFORMATION &process)
{
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams[0].child;
    startup.hStdOutput = streams[1].child;
    startup.hStdError = streams[2].child;
    std::wstring commandLine = CommandLineFor(path);
    return CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                          &startup, &process);
}

// The window ends with the companion (Ctrl+C, the console closed), as a command at a prompt
// does: the job's handle closes when the companion ends, and the job ends the window. Where
// the companion runs in a job that takes no other, the window merely outlives it.
void EndWithTheCompanion(HANDLE process)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (HANDLE job = CreateJobObjectW(nullptr, nullptr);
        job && SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        AssignProcessToJobObject(job, process);
}

} // namespace

int main()
{
    console::Console console;
    if (const std::optional<int> status = cli::AnswerWithoutWindow(console::ReadCommandLine(), console))
        return *status;

    const std::wstring path = WindowProgram();
    Stream streams[3] = {{STD_INPUT_HANDLE}, {STD_OUTPUT_HANDLE}, {STD_ERROR_HANDLE}};
    for (Stream &stream : streams)
        OpenStream(stream);
    PROCESS_INFORMATION process {};
    const bool started = StartSuspended(path, streams, process);
    if (started) {
        EndWithTheCompanion(process.hProcess);
        ResumeThread(process.hThread);
    }
    // Only the window program holds the pipes' other ends now: each relay ends when it does.
    for (Stream &stream : streams) {
        if (stream.child)
            CloseHandle(stream.child);
        if (started && stream.relay)
            stream.thread = CreateThread(nullptr, 0, Relay, &stream, 0, nullptr);
    }
    if (!started) {
        console.Error(cli::NotStartedLine(cli::UserLanguage(), ui::Utf8Wide(path)));
        return cli::kExitCannotStart;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = cli::kExitCannotStart;
    GetExitCodeProcess(process.hProcess, &status);
    for (Stream &stream : streams) {
        if (stream.thread)
            WaitForSingleObject(stream.thread, INFINITE);
    }
    return int(status);
}
