/*
 * Decides whether the desktop composes windows. Any Wayland platform counts as yes. X11 is asked
 * over the application's XCB connection whether some client owns the compositing manager's
 * selection. Every other platform counts as no.
 */
#include "platform/compositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace bw::platform {

namespace {
bool x11Composites() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The compositing manager of screen 0 owns this selection, as the desktop's conventions say.
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    // only_if_exists is set, so an atom nobody has created comes back as none and the answer is
    // no, without the atom being created.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData());
    // XCB replies are allocated with malloc and owned by the caller, hence free. A failed request
    // gives null, which reads as not composited.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}
} // namespace

bool desktopComposites() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform == QLatin1String("xcb"))
        return x11Composites();
    return false;
}

} // namespace bw::platform
