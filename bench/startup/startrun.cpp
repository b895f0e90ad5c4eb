// Starts programs afresh under a running X server and window manager, again and again, and
// times each run from the start: until its window is mapped, until the program first draws
// into it (the first damage the X server reports on that window), until the window is
// complete, and until the program has ended after an Enter. Also records each run's peak
// resident memory. Prints the medians side by side, with their ratios.
//
// The complete window is the time of the last damage on the program's window before the
// window and its program are quiet: a quiet interval (--quiet, default 100 ms) that begins
// after the first paint and no earlier than the window takes keys, in which the X server
// reports no damage on the window (every drawing is reported, rectangle by rectangle), the
// program uses no CPU time and none of its threads is runnable or in an uninterruptible wait.
// A program that paints, then loads its data and paints again is busy between the two
// paints, so the interval cannot end inside its loading however long that takes; it only has
// to outlast a wait for another process (the X server, wineserver) on a busy machine. A text
// cursor blinking every 500 ms leaves quiet intervals between its blinks; only a blink within
// the interval after the last paint would be counted as the last damage. The Enter is sent at
// the end of the interval, never earlier, so the program has finished its window before the
// key arrives; "Enter to exit" is the time from that key to the program's end. A window that
// does not take keys within 2 s of its mapping gets the Enter anyway once it is quiet
// (counted as sent unfocused); one that is never quiet runs into the time limit. Runs that
// draw into the window after the Enter are counted: the window was not complete then.
//
// Usage: startrun [--runs N] [--warmup N] [--timeout S] [--quiet MS] [--tsv FILE]
//            [--trace FILE] [--title TEXT]
//            --case=NAME [--dir=DIR] [--stdin=FILE] [--result=FILE] [--ref] COMMAND ARGS...
//            [--case=NAME ...]
// A case's command runs in DIR (default: the current directory) with standard input from
// FILE (default /dev/null). --result names a file the run must leave behind (it is removed
// before each run), which tells a run that did its work from one that ended early. Cases
// marked --ref get ratio columns: first paint to first paint, complete to complete. The
// cases run in turn, each round starting one case later. Medians leave out runs that timed
// out, failed or left no result file; a run stopped at its time limit still counts its peak
// memory until then. --trace writes every damage event of every run (time, rectangle) and
// the run's marks, to check what the complete window was on real runs.
// Beside the times, the program's own CPU time (all its threads) from its start to the
// complete window and from the first paint to it: less disturbed by a busy machine than the
// clock, since waiting for a core is left out.
// The TSV (one line a case, medians in ms): name, paint_ms, complete_ms, settle_ms (the
// median of each run's complete minus first paint), cpu_complete_ms, cpu_settle_ms, exit_ms
// (start to exit), enter_exit_ms, mapped_ms, peak_mib, timed_out, failed.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Case
{
    std::string name;
    std::string dir = ".";
    std::string stdinFile = "/dev/null";
    std::string result;
    bool ref = false;
    std::vector<std::string> argv;
};

struct Damage
{
    double at;
    int x, y, width, height;
};

struct Run
{
    double mapped = -1;
    double painted = -1;
    double complete = -1;    // the last damage before the quiet interval
    double cpuPainted = -1;  // the program's CPU time at the first paint and at the complete
    double cpuComplete = -1; // window, ms
    double enterAt = -1;
    double exited = -1;
    long peakKiB = 0;
    bool timedOut = false;
    bool failed = false;         // killed by a signal or a non-zero exit code
    bool noResult = false;       // the expected result file is missing
    bool enterForced = false;    // sent before the window was seen to take keys
    bool drewAfterEnter = false; // damage after the Enter: the window was not complete yet
    std::string log;             // the program's output, kept for a run that went wrong
    std::vector<Damage> damages; // every damage on the window, for --trace
};

struct Options
{
    int runs = 15;
    int warmup = 1;
    double timeoutS = 30;
    double quietMs = 100;
    std::string tsv;
    std::string trace;
    std::string title;
    std::vector<Case> cases;
};

[[noreturn]] void Usage(const char *why)
{
    std::fprintf(stderr, "startrun: %s\nsee the comment at the top of bench/startup/startrun.cpp\n", why);
    std::exit(2);
}

Options ParseOptions(int argc, char **argv)
{
    Options o;
    int i = 1;
    auto value = [&](const char *flag) -> std::string {
        if (i + 1 >= argc)
            Usage((std::string(flag) + " needs a value").c_str());
        return argv[++i];
    };
    for (; i < argc && std::strncmp(argv[i], "--case=", 7) != 0; ++i) {
        const std::string a = argv[i];
        if (a == "--runs")
            o.runs = std::atoi(value("--runs").c_str());
        else if (a == "--warmup")
            o.warmup = std::atoi(value("--warmup").c_str());
        else if (a == "--timeout")
            o.timeoutS = std::atof(value("--timeout").c_str());
        else if (a == "--quiet")
            o.quietMs = std::atof(value("--quiet").c_str());
        else if (a == "--tsv")
            o.tsv = value("--tsv");
        else if (a == "--trace")
            o.trace = value("--trace");
        else if (a == "--title")
            o.title = value("--title");
        else
            Usage(("unknown option " + a).c_str());
    }
    while (i < argc) {
        Case c;
        c.name = argv[i++] + 7;
        for (; i < argc && std::strncmp(argv[i], "--", 2) == 0 && std::strncmp(argv[i], "--case=", 7) != 0; ++i) {
            const std::string a = argv[i];
            if (a.rfind("--dir=", 0) == 0)
                c.dir = a.substr(6);
            else if (a.rfind("--stdin=", 0) == 0)
                c.stdinFile = a.substr(8);
            else if (a.rfind("--result=", 0) == 0)
                c.result = a.substr(9);
            else if (a == "--ref")
                c.ref = true;
            else
                Usage(("unknown case option " + a).c_str());
        }
        for (; i < argc && std::strncmp(argv[i], "--case=", 7) != 0; ++i)
            c.argv.push_back(argv[i]);
        if (c.argv.empty())
            Usage(("case " + c.name + " has no command").c_str());
        o.cases.push_back(std::move(c));
    }
    if (o.cases.empty() || o.runs < 1)
        Usage("no case, or no run");
    if (o.quietMs <= 0)
        Usage("--quiet needs a positive number of milliseconds");
    return o;
}

// The X side: new top-level windows, their mapping, damage and focus; and the Enter key.
class Display
{
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            Usage("cannot open the X display");
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            Usage("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_c, &xcb_test_id);
        if (!xtest || !xtest->present)
            Usage("the X server has no XTEST extension");
        m_return = FindKeycode(setup, 0xff0d);
        // Each drawing into a window is reported as it happens, rectangle by rectangle: a
        // report level that tells only the first damage would hide the later paints.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_wmClass = InternAtom("WM_CLASS");
        xcb_flush(m_c);
    }
    ~Display() { xcb_disconnect(m_c); }

    int fd() const { return xcb_get_file_descriptor(m_c); }

    void Reset()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            free(e);
        m_windows.clear();
        m_target = XCB_NONE;
        m_targetOverride = false;
        m_lastDamage = -1;
    }

    // The time of the window's latest damage before the Enter, -1 before its first paint.
    double LastDamage() const { return m_lastDamage; }

    // A round trip: what the server has done for us until now has reached us as events.
    void Sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // Handles every event at hand; fills in the run's mapped and painted times and, until
    // the Enter, the time of the window's latest damage.
    void HandleEvents(Clock::time_point start, Run &run)
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto *ev = reinterpret_cast<xcb_create_notify_event_t *>(e);
                if (ev->parent == m_root)
                    Track(ev->window, start, run);
            } else if (type == XCB_MAP_NOTIFY) {
                auto *ev = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (ev->event == ev->window && m_windows.count(ev->window))
                    Mapped(ev->window, ev->override_redirect, start, run);
            } else if (type == m_damageEvent) {
                auto *ev = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                if (ev->drawable == m_target) {
                    const double now = MsSince(start);
                    if (run.painted < 0)
                        run.painted = now;
                    if (run.enterAt < 0)
                        m_lastDamage = now;
                    else
                        run.drewAfterEnter = true;
                    run.damages.push_back({now, ev->area.x, ev->area.y, ev->area.width, ev->area.height});
                }
            }
            free(e);
        }
        xcb_flush(m_c);
    }

    bool HasTarget() const { return m_target != XCB_NONE; }

    // Whether keys would reach the mapped window now: it has the input focus, or, for a
    // window that the window manager does not manage, its program has grabbed the keyboard.
    bool TakesKeys()
    {
        if (m_target == XCB_NONE)
            return false;
        xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        const bool focused = focus && IsWithin(focus->focus, m_target);
        free(focus);
        if (focused || !m_targetOverride)
            return focused;
        xcb_grab_keyboard_reply_t *grab = xcb_grab_keyboard_reply(
            m_c, xcb_grab_keyboard(m_c, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        const bool grabbedByOther = grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
            xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
        free(grab);
        xcb_flush(m_c);
        return grabbedByOther;
    }

    void PressEnter()
    {
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, m_return, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, m_return, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }

private:
    xcb_atom_t InternAtom(const char *name)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name),
                                                           nullptr);
        const xcb_atom_t atom = r ? r->atom : XCB_NONE;
        free(r);
        return atom;
    }

    xcb_keycode_t FindKeycode(const xcb_setup_t *setup, xcb_keysym_t keysym)
    {
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (map) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int k = 0; k < count && !found; ++k)
                for (int j = 0; j < map->keysyms_per_keycode; ++j)
                    if (syms[k * map->keysyms_per_keycode + j] == keysym)
                        found = setup->min_keycode + k;
            free(map);
        }
        if (!found)
            Usage("no keycode for Return");
        return found;
    }

    void Track(xcb_window_t window, Clock::time_point start, Run &run)
    {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(m_c, xcb_generate_id(m_c), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        m_windows.insert(window);
        // It may have been mapped before we listened.
        xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(
            m_c, xcb_get_window_attributes(m_c, window), nullptr);
        if (a && a->map_state != XCB_MAP_STATE_UNMAPPED)
            Mapped(window, a->override_redirect, start, run);
        free(a);
    }

    // The program's window is the first new top-level window mapped with a WM_CLASS; the
    // window manager's frames have none.
    void Mapped(xcb_window_t window, bool overrideRedirect, Clock::time_point start, Run &run)
    {
        if (m_target != XCB_NONE)
            return;
        xcb_get_property_reply_t *p = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_wmClass, XCB_ATOM_STRING, 0, 64), nullptr);
        const bool hasClass = p && xcb_get_property_value_length(p) > 0;
        free(p);
        if (!hasClass)
            return;
        m_target = window;
        m_targetOverride = overrideRedirect;
        run.mapped = MsSince(start);
    }

    bool IsWithin(xcb_window_t window, xcb_window_t ancestor)
    {
        for (int depth = 0; window != XCB_NONE && window != m_root && depth < 32; ++depth) {
            if (window == ancestor)
                return true;
            xcb_query_tree_reply_t *t = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr);
            window = t ? t->parent : XCB_NONE;
            free(t);
        }
        return false;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    uint8_t m_damageEvent;
    xcb_keycode_t m_return;
    xcb_atom_t m_wmClass;
    std::set<xcb_window_t> m_windows;
    xcb_window_t m_target = XCB_NONE;
    bool m_targetOverride = false;
    double m_lastDamage = -1;
};

// What a process is doing, read from /proc for all its threads: the CPU time they have used
// (nanoseconds, from schedstat) and whether one of them is runnable or in an uninterruptible
// wait (a read from disk, say). A thread that has ended is gone from /proc; its time counts
// on as last seen (threads remembers every thread's), so the total never drops when a helper
// thread ends (at most the few ms since it was last sampled are missed).
struct ProcessSample
{
    unsigned long long cpuNs = 0;
    bool busy = false;
    bool gone = false;
    bool operator==(const ProcessSample &o) const { return cpuNs == o.cpuNs && busy == o.busy; }
};

ProcessSample SampleProcess(pid_t pid, std::map<std::string, unsigned long long> &threads)
{
    ProcessSample sample;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir) {
        sample.gone = true;
        return sample;
    }
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        char buf[512];
        if (std::FILE *f = std::fopen((task + "/stat").c_str(), "r")) {
            const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            buf[n] = '\0';
            // The state follows the command name, which is in brackets and may hold blanks.
            if (const char *close = std::strrchr(buf, ')'); close && close[1] == ' ')
                sample.busy |= close[2] == 'R' || close[2] == 'D';
        }
        if (std::FILE *f = std::fopen((task + "/schedstat").c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1)
                threads[entry->d_name] = ns;
            std::fclose(f);
        }
    }
    closedir(dir);
    for (const auto &[tid, ns] : threads)
        sample.cpuNs += ns;
    return sample;
}

pid_t Spawn(const Case &c, const std::string &log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, c.dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, c.stdinFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char *> argv;
    for (const std::string &a : c.argv)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "startrun: cannot start %s: %s\n", argv[0], std::strerror(error));
        std::exit(1);
    }
    return pid;
}

std::string Absolute(const std::string &dir, const std::string &name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    char cwd[4096];
    const std::string base = dir[0] == '/' ? dir : std::string(getcwd(cwd, sizeof cwd)) + "/" + dir;
    return base + "/" + name;
}

Run RunOnce(Display &display, const Case &c, double timeoutS, double quietMs)
{
    constexpr double kForceEnterMs = 2000; // Enter is sent unfocused this long after the mapping
    constexpr double kSampleMs = 5;        // how often the program's threads are looked at
    const std::string result = c.result.empty() ? std::string() : Absolute(c.dir, c.result);
    if (!result.empty())
        std::remove(result.c_str());
    display.Reset();
    Run run;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(c, Absolute(c.dir, "startrun.log"));
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        std::perror("pidfd_open");
        std::exit(1);
    }
    double takesKeysAt = -1;
    double busyAt = -1; // when the program was last seen using CPU time or runnable
    double sampledAt = -1;
    ProcessSample sample;
    std::map<std::string, unsigned long long> threads; // every thread's CPU time as last seen
    double seenDamage = -1;
    double cpuAtDamage = -1; // the program's CPU time, ms, just after its latest damage
    const auto look = [&](double now) {
        const ProcessSample next = SampleProcess(pid, threads);
        if (sampledAt < 0 || next.busy || !(next == sample))
            busyAt = now;
        sample = next;
        sampledAt = now;
    };
    int status = 0;
    struct rusage usage = {};
    for (;;) {
        display.HandleEvents(start, run);
        const double now = MsSince(start);
        if (display.HasTarget() && run.enterAt < 0) {
            if (takesKeysAt < 0 && display.TakesKeys())
                takesKeysAt = now;
            if (display.LastDamage() != seenDamage) {
                // What the program had used when it drew: its CPU time to that paint.
                seenDamage = display.LastDamage();
                look(now);
                cpuAtDamage = sample.cpuNs / 1e6;
                if (run.cpuPainted < 0)
                    run.cpuPainted = cpuAtDamage;
            } else if (sampledAt < 0 || now - sampledAt >= kSampleMs) {
                look(now);
            }
            // Quiet since the window was painted, took keys (or was given up on) and the
            // program last did anything: the window is complete.
            const double keysAt = takesKeysAt >= 0 ? takesKeysAt : run.mapped + kForceEnterMs;
            const double since = std::max({busyAt, display.LastDamage(), keysAt});
            if (run.painted >= 0 && now >= keysAt && now - since >= quietMs) {
                display.Sync();
                display.HandleEvents(start, run);
                if (MsSince(start) - display.LastDamage() >= quietMs) {
                    run.complete = display.LastDamage();
                    run.cpuComplete = cpuAtDamage;
                    run.enterForced = takesKeysAt < 0;
                    display.PressEnter();
                    run.enterAt = MsSince(start);
                }
            }
        }
        if (now > timeoutS * 1000) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            run.timedOut = true;
            break;
        }
        pollfd fds[2] = {{display.fd(), POLLIN, 0}, {pidfd, POLLIN, 0}};
        // Until the Enter, look again every millisecond.
        const int wait = display.HasTarget() && run.enterAt < 0 ? 1 : 50;
        poll(fds, 2, wait);
        if (fds[1].revents & POLLIN) {
            wait4(pid, &status, 0, &usage);
            run.exited = MsSince(start);
            display.HandleEvents(start, run);
            break;
        }
    }
    close(pidfd);
    run.peakKiB = usage.ru_maxrss;
    run.failed = !run.timedOut && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    run.noResult = !result.empty() && access(result.c_str(), F_OK) != 0;
    if (run.timedOut || run.failed || run.noResult) {
        if (std::FILE *log = std::fopen(Absolute(c.dir, "startrun.log").c_str(), "r")) {
            char buf[600];
            run.log.assign(buf, std::fread(buf, 1, sizeof buf, log));
            std::fclose(log);
        }
    }
    return run;
}

struct Stat
{
    int n = 0;
    double median = NAN, min = NAN, max = NAN;
};

Stat Summarise(std::vector<double> v)
{
    Stat s;
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    s.n = static_cast<int>(v.size());
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.min = v.front();
    s.max = v.back();
    return s;
}

std::string Ms(const Stat &s)
{
    if (s.n == 0)
        return "—";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f (%.0f–%.0f)", s.median, s.min, s.max);
    return buf;
}

std::string Ratio(const Stat &a, const Stat &b)
{
    if (a.n == 0 || b.n == 0 || b.median <= 0)
        return "—";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f ×", a.median / b.median);
    return buf;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = ParseOptions(argc, argv);
    Display display;
    const size_t n = options.cases.size();
    std::vector<std::vector<Run>> runs(n);
    std::FILE *trace = nullptr;
    if (!options.trace.empty() && !(trace = std::fopen(options.trace.c_str(), "w"))) {
        std::perror(options.trace.c_str());
        return 1;
    }
    for (int round = 0; round < options.warmup + options.runs; ++round) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (k + round) % n;
            Run run = RunOnce(display, options.cases[i], options.timeoutS, options.quietMs);
            if (trace) {
                std::fprintf(trace,
                             "%s, round %d%s: mapped %.1f, first paint %.1f, complete %.1f, Enter %.1f, exit %.1f;"
                             " CPU to the first paint %.1f, to complete %.1f\n",
                             options.cases[i].name.c_str(), round, round < options.warmup ? " (warm-up)" : "",
                             run.mapped, run.painted, run.complete, run.enterAt, run.exited, run.cpuPainted,
                             run.cpuComplete);
                for (const Damage &d : run.damages)
                    std::fprintf(trace, "  damage %.1f ms: %dx%d at %d,%d\n", d.at, d.width, d.height, d.x, d.y);
            }
            if (round >= options.warmup)
                runs[i].push_back(std::move(run));
            // Let the window manager finish with the closed window.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (trace)
        std::fclose(trace);

    struct Row
    {
        Stat mapped, painted, complete, settle, cpuComplete, cpuSettle, exited, enterExit, peak;
        int timedOut = 0, failed = 0, noResult = 0, forced = 0, unsettled = 0, drewAfter = 0;
        std::string log;
    };
    std::vector<Row> rows(n);
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> mapped, painted, complete, settle, cpuComplete, cpuSettle, exited, enterExit, peak;
        for (const Run &r : runs[i]) {
            const bool good = !r.timedOut && !r.failed && !r.noResult;
            mapped.push_back(r.mapped);
            painted.push_back(r.painted);
            complete.push_back(good ? r.complete : -1);
            settle.push_back(good && r.complete >= 0 ? r.complete - r.painted : -1);
            cpuComplete.push_back(good ? r.cpuComplete : -1);
            cpuSettle.push_back(good && r.cpuComplete >= 0 ? r.cpuComplete - r.cpuPainted : -1);
            exited.push_back(good ? r.exited : -1);
            enterExit.push_back(good && r.enterAt >= 0 ? r.exited - r.enterAt : -1);
            peak.push_back(r.peakKiB / 1024.0);
            rows[i].timedOut += r.timedOut;
            rows[i].failed += r.failed;
            rows[i].noResult += r.noResult;
            rows[i].forced += r.enterForced;
            rows[i].unsettled += r.enterAt < 0;
            rows[i].drewAfter += r.drewAfterEnter;
            if (!r.log.empty())
                rows[i].log = r.log;
        }
        rows[i].mapped = Summarise(mapped);
        rows[i].painted = Summarise(painted);
        rows[i].complete = Summarise(complete);
        rows[i].settle = Summarise(settle);
        rows[i].cpuComplete = Summarise(cpuComplete);
        rows[i].cpuSettle = Summarise(cpuSettle);
        rows[i].exited = Summarise(exited);
        rows[i].enterExit = Summarise(enterExit);
        rows[i].peak = Summarise(peak);
    }

    if (!options.title.empty())
        std::printf("\n%s (%d runs each, medians, min–max in brackets)\n\n", options.title.c_str(), options.runs);
    std::printf("| program | first paint, ms | complete window, ms | complete − paint, ms | CPU to complete, ms "
                "| CPU complete − paint, ms | Enter to exit, ms | window mapped, ms | peak RSS, MiB |");
    for (const Case &ref : options.cases)
        if (ref.ref)
            std::printf(" paint × %s | complete × %s |", ref.name.c_str(), ref.name.c_str());
    std::printf("\n|---|---|---|---|---|---|---|---|---|");
    for (const Case &ref : options.cases)
        if (ref.ref)
            std::printf("---|---|");
    std::printf("\n");
    for (size_t i = 0; i < n; ++i) {
        const Row &r = rows[i];
        char peak[32] = "—";
        if (r.peak.n)
            std::snprintf(peak, sizeof peak, "%.1f", r.peak.median);
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |", options.cases[i].name.c_str(),
                    Ms(r.painted).c_str(), Ms(r.complete).c_str(), Ms(r.settle).c_str(), Ms(r.cpuComplete).c_str(),
                    Ms(r.cpuSettle).c_str(), Ms(r.enterExit).c_str(), Ms(r.mapped).c_str(), peak);
        for (size_t j = 0; j < n; ++j)
            if (options.cases[j].ref)
                std::printf(" %s | %s |", Ratio(r.painted, rows[j].painted).c_str(),
                            Ratio(r.complete, rows[j].complete).c_str());
        std::printf("\n");
    }
    for (size_t i = 0; i < n; ++i) {
        const Row &r = rows[i];
        if (r.drewAfter)
            std::printf("%s: %d runs drew into the window after the Enter (complete later than measured)\n",
                        options.cases[i].name.c_str(), r.drewAfter);
        if (r.timedOut || r.failed || r.noResult || r.forced || r.unsettled)
            std::printf("%s: %d timed out, %d ended or stopped before the window was quiet, %d failed, "
                        "%d without the result file, %d with Enter sent unfocused\n%s",
                        options.cases[i].name.c_str(), r.timedOut, r.unsettled, r.failed, r.noResult, r.forced,
                        r.log.empty() ? "" : ("its output:\n" + r.log + "\n").c_str());
    }

    if (!options.tsv.empty()) {
        std::FILE *tsv = std::fopen(options.tsv.c_str(), "w");
        if (!tsv) {
            std::perror(options.tsv.c_str());
            return 1;
        }
        std::fprintf(tsv,
                     "name\tpaint_ms\tcomplete_ms\tsettle_ms\tcpu_complete_ms\tcpu_settle_ms\texit_ms"
                     "\tenter_exit_ms\tmapped_ms\tpeak_mib\ttimed_out\tfailed\n");
        for (size_t i = 0; i < n; ++i) {
            const Row &r = rows[i];
            std::fprintf(tsv, "%s\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\t%d\n",
                         options.cases[i].name.c_str(), r.painted.median, r.complete.median, r.settle.median,
                         r.cpuComplete.median, r.cpuSettle.median, r.exited.median, r.enterExit.median, r.mapped.median,
                         r.peak.median, r.timedOut, r.failed + r.noResult);
        }
        std::fclose(tsv);
    }
    return 0;
}
