// Sends keys to a program's window as early as a user could: a given time after the window
// is mapped or after it takes the input focus, whatever the program is still doing then.
// Waits (bounded) for the first new top-level window whose WM_CLASS instance or class is
// CLASS, then for the moment (map or focus) and the delay, then sends each key (press and
// release) through XTEST, in order, --gap ms apart (default 20). Prints the times it saw, in
// ms from its own start, and the keycodes sent and those the X server delivered to the
// window (it listens for them beside the program). Exits 1 when no such window came or took
// the focus within the bound (--timeout, default 30 s).
//
// Usage: earlykeys [--timeout S] [--gap MS] CLASS map|focus DELAY_MS [KEY...]
// Without keys it only waits: a script acts then.
// Keys: Return, KP_Enter, Down, Up, Tab, Escape, space.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Usage(const char *why)
{
    std::fprintf(stderr, "earlykeys: %s\nusage: earlykeys [--timeout S] [--gap MS] CLASS map|focus DELAY_MS [KEY...]\n",
                 why);
    std::exit(2);
}

xcb_keysym_t Keysym(const std::string &name)
{
    static const struct
    {
        const char *name;
        xcb_keysym_t sym;
    } kKeys[] = {{"Return", 0xff0d}, {"KP_Enter", 0xff8d}, {"Down", 0xff54}, {"Up", 0xff52},
                 {"Tab", 0xff09},    {"Escape", 0xff1b},   {"space", 0x20}};
    for (const auto &key : kKeys) {
        if (name == key.name)
            return key.sym;
    }
    Usage(("unknown key " + name).c_str());
}

class Display
{
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            Usage("cannot open the X display");
        m_setup = xcb_get_setup(m_c);
        m_root = xcb_setup_roots_iterator(m_setup).data->root;
        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_c, &xcb_test_id);
        if (!xtest || !xtest->present)
            Usage("the X server has no XTEST extension");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        InternAtom(m_wmClass, "WM_CLASS");
        xcb_flush(m_c);
    }
    ~Display() { xcb_disconnect(m_c); }

    // The program's window once mapped, or XCB_NONE while it is not.
    xcb_window_t Poll(const std::string &wanted)
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *ev = reinterpret_cast<xcb_create_notify_event_t *>(e);
                if (ev->parent == m_root && m_windows.insert(ev->window).second) {
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(m_c, ev->window, XCB_CW_EVENT_MASK, &mask);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto *ev = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (ev->event == ev->window && m_windows.count(ev->window) && m_target == XCB_NONE
                    && HasClass(ev->window, wanted)) {
                    m_target = ev->window;
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS;
                    xcb_change_window_attributes(m_c, ev->window, XCB_CW_EVENT_MASK, &mask);
                }
            } else if (type == XCB_KEY_PRESS) {
                const auto *ev = reinterpret_cast<xcb_key_press_event_t *>(e);
                m_delivered.push_back(ev->detail);
            }
            std::free(e);
        }
        xcb_flush(m_c);
        return m_target;
    }

    // The keycodes of the key presses the X server delivered to the window so far.
    const std::vector<xcb_keycode_t> &Delivered() const { return m_delivered; }

    bool Focused()
    {
        xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        const bool within = focus && IsWithin(focus->focus, m_target);
        std::free(focus);
        return within;
    }

    void Press(xcb_keycode_t code)
    {
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }

    // Keycodes are looked up before the keys are due, so that sending costs no round trip.
    xcb_keycode_t Keycode(xcb_keysym_t keysym)
    {
        const int count = m_setup->max_keycode - m_setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, m_setup->min_keycode, uint8_t(count)), nullptr);
        xcb_keycode_t found = 0;
        if (map) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int k = 0; k < count && !found; ++k)
                for (int j = 0; j < map->keysyms_per_keycode && !found; ++j)
                    if (syms[k * map->keysyms_per_keycode + j] == keysym)
                        found = xcb_keycode_t(m_setup->min_keycode + k);
            std::free(map);
        }
        if (!found)
            Usage("a key has no keycode");
        return found;
    }

private:
    void InternAtom(xcb_atom_t &atom, const char *name)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        atom = r ? r->atom : xcb_atom_t(XCB_NONE);
        std::free(r);
    }

    // WM_CLASS holds the instance and the class, each ended by a NUL.
    bool HasClass(xcb_window_t window, const std::string &wanted)
    {
        xcb_get_property_reply_t *p = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_wmClass, XCB_ATOM_STRING, 0, 64), nullptr);
        std::string value;
        if (p)
            value.assign(static_cast<const char *>(xcb_get_property_value(p)), size_t(xcb_get_property_value_length(p)));
        std::free(p);
        const std::string instance = value.substr(0, value.find('\0'));
        const std::string rest = value.size() > instance.size() ? value.substr(instance.size() + 1) : std::string();
        return instance == wanted || rest.substr(0, rest.find('\0')) == wanted;
    }

    bool IsWithin(xcb_window_t window, xcb_window_t ancestor)
    {
        for (int depth = 0; window != XCB_NONE && window != m_root && depth < 32; ++depth) {
            if (window == ancestor)
                return true;
            xcb_query_tree_reply_t *t = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr);
            window = t ? t->parent : xcb_window_t(XCB_NONE);
            std::free(t);
        }
        return false;
    }

    xcb_connection_t *m_c;
    const xcb_setup_t *m_setup;
    xcb_window_t m_root;
    xcb_atom_t m_wmClass = XCB_NONE;
    std::set<xcb_window_t> m_windows;
    xcb_window_t m_target = XCB_NONE;
    std::vector<xcb_keycode_t> m_delivered;
};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    double timeoutMs = 30000, gapMs = 20;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
        if (std::strcmp(argv[i], "--timeout") == 0)
            timeoutMs = std::atof(argv[i + 1]) * 1000;
        else if (std::strcmp(argv[i], "--gap") == 0)
            gapMs = std::atof(argv[i + 1]);
        else
            Usage("unknown option");
    }
    if (argc - i < 3)
        Usage("too few arguments");
    const std::string wanted = argv[i];
    const std::string at = argv[i + 1];
    if (at != "map" && at != "focus")
        Usage("the moment is map or focus");
    const double delayMs = std::atof(argv[i + 2]);
    Display display;
    std::vector<xcb_keycode_t> keys;
    for (int k = i + 3; k < argc; ++k)
        keys.push_back(display.Keycode(Keysym(argv[k])));

    const Clock::time_point start = Clock::now();
    double mapped = -1, focused = -1;
    while (MsSince(start) < timeoutMs) {
        if (mapped < 0 && display.Poll(wanted) != XCB_NONE)
            mapped = MsSince(start);
        if (mapped >= 0 && display.Focused()) {
            focused = MsSince(start);
            break;
        }
        if (mapped >= 0 && at == "map" && MsSince(start) >= mapped + delayMs)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (mapped < 0 || (at == "focus" && focused < 0)) {
        std::printf("mapped %.1f focused %.1f sent none\n", mapped, focused);
        return 1;
    }
    const double due = (at == "map" ? mapped : focused) + delayMs;
    while (MsSince(start) < due)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double sent = MsSince(start);
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(long(gapMs * 1000)));
        display.Press(keys[k]);
    }
    // What reached the window, to tell a key the program dropped from one never delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    display.Poll(wanted);
    std::printf("mapped %.1f focused %.1f sent %.1f; keycodes sent", mapped, focused, sent);
    for (const xcb_keycode_t k : keys)
        std::printf(" %d", k);
    std::printf(", delivered to the window");
    for (const xcb_keycode_t k : display.Delivered())
        std::printf(" %d", k);
    std::printf("\n");
    return 0;
}
