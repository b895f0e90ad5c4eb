#include "screenplace.h"

#include "toolkit/placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace ui::qt {

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t *connection, const char *name)
{
    return xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
}

xcb_atom_t Atom(xcb_connection_t *connection, xcb_intern_atom_cookie_t asked)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, asked, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether the window manager's list of what it supports names atom.
bool Supported(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t atom)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const auto *end = atoms + xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, end, atom) != end;
}

std::optional<QMargins> FrameExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, right, top, bottom
}

// The frame the window manager will put around window, in the window's own pixels: asked
// for with _NET_REQUEST_FRAME_EXTENTS before the window is mapped. None on a platform
// other than X11, without a window manager that answers, or when Qt knows it already.
QMargins ExpectedFrame(QWidget &window)
{
    // Only on X11 itself: the offscreen platform may have an X11 interface without a server.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() || !window.windowHandle()
        || !window.windowHandle()->frameMargins().isNull())
        return {};
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    // Every question first, then the answers: one round trip for all of them.
    const xcb_query_tree_cookie_t askedTree = xcb_query_tree(connection, id);
    const xcb_intern_atom_cookie_t askedSupported = AskAtom(connection, "_NET_SUPPORTED");
    const xcb_intern_atom_cookie_t askedRequest = AskAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t askedExtents = AskAtom(connection, "_NET_FRAME_EXTENTS");
    const ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, askedTree, nullptr));
    const xcb_atom_t supported = Atom(connection, askedSupported);
    const xcb_atom_t request = Atom(connection, askedRequest);
    const xcb_atom_t extents = Atom(connection, askedExtents);
    if (!tree || request == XCB_ATOM_NONE || !Supported(connection, tree->root, supported, request))
        return {};

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    // The window manager answers at once: asked again each round trip (each lets it run),
    // given up after 100 ms.
    std::optional<QMargins> frame;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (!(frame = FrameExtents(connection, id, extents)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    if (!frame)
        return {};
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(qRound(frame->left() / ratio), qRound(frame->top() / ratio), qRound(frame->right() / ratio),
                    qRound(frame->bottom() / ratio));
}

} // namespace

void MoveFrameTo(QWidget &window, QPoint frameTopLeft)
{
    // Qt places the frame itself once it knows it; before, the window's own top left corner.
    const QMargins frame = ExpectedFrame(window);
    window.move(frameTopLeft + QPoint(frame.left(), frame.top()));
}

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = ExpectedFrame(window);
    const QSize outer = window.frameGeometry().size().grownBy(frame);
    const forms::Point at = forms::CentredOn({area.left(), area.top(), area.width(), area.height()},
                                             {outer.width(), outer.height()});
    window.move(at.x + frame.left(), at.y + frame.top());
}

} // namespace ui::qt
