// Prints, in the X server's order, what happens to new top-level windows: each one's
// creation, its mapping (with its title) and the first drawing into it (the first damage
// the server reports on it), one line each: "create ID", "map ID TITLE", "paint ID".
// Runs until it is killed; each line is flushed at once.
//
// The end-to-end tests use it to tell in which order a program showed its windows. A
// window the program draws before it creates the next one has its "paint" line before
// that window's "create" line, whatever the window manager's timing.
//
// Usage: windoworder
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

std::string Title(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t utf8)
{
    for (const xcb_atom_t type : {utf8, xcb_atom_t(XCB_ATOM_STRING)}) {
        const xcb_atom_t property = type == utf8 ? name : xcb_atom_t(XCB_ATOM_WM_NAME);
        xcb_get_property_reply_t *p = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 256),
                                                             nullptr);
        std::string text;
        if (p)
            text.assign(static_cast<const char *>(xcb_get_property_value(p)), size_t(xcb_get_property_value_length(p)));
        free(p);
        if (!text.empty())
            return text;
    }
    return {};
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name),
                                                       nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_NONE);
    free(r);
    return atom;
}

} // namespace

int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "windoworder: cannot open the X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "windoworder: the X server has no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);

    std::set<xcb_window_t> tracked, painted;
    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *ev = reinterpret_cast<xcb_create_notify_event_t *>(e);
            // A window created at the root: a program's top-level or a window manager's frame.
            if (ev->parent == root && tracked.insert(ev->window).second) {
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, ev->window, XCB_CW_EVENT_MASK, &mask);
                xcb_damage_create(c, xcb_generate_id(c), ev->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                std::printf("create %u\n", ev->window);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *ev = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (ev->event == ev->window && tracked.count(ev->window))
                std::printf("map %u %s\n", ev->window, Title(c, ev->window, netWmName, utf8).c_str());
        } else if (type == damageNotify) {
            const auto *ev = reinterpret_cast<xcb_damage_notify_event_t *>(e);
            if (painted.insert(ev->drawable).second)
                std::printf("paint %u\n", ev->drawable);
        }
        std::fflush(stdout);
        free(e);
        xcb_flush(c);
    }
    return 0;
}
