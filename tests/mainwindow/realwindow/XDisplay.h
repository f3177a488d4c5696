#pragma once

// What the real-window tests ask an X server about its windows, over one connection of the test's own: the same
// answers xdotool's search, getwindowname, getwindowfocus, getwindowgeometry and getmouselocation and xwininfo give,
// without starting a program for each question (the polls that wait on a window ask dozens of times a step). Window ids
// are written in decimal, as xdotool writes and reads them.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace realwindow {

class XDisplay
{
public:
    explicit XDisplay(const QString& display) : fName(display) {}
    ~XDisplay()
    {
        if (fConnection)
            xcb_disconnect(fConnection);
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The viewable windows in xdotool's search order, the root first: each window's children in stacking order,
    // then their children the same way. A window gone meanwhile is left out.
    QStringList VisibleWindows()
    {
        QStringList ids;
        if (!Connect())
            return ids;
        if (Viewable(fRoot))
            ids << QString::number(fRoot);
        Collect(fRoot, ids);
        return ids;
    }

    // The window's name (_NET_WM_NAME, else WM_NAME); empty when it has none or is gone.
    QString Name(const QString& id)
    {
        bool ok = false;
        const xcb_window_t window = id.toUInt(&ok);
        if (!ok || !Connect())
            return QString();
        QByteArray name = Property(window, Atom("_NET_WM_NAME"));
        if (name.isEmpty())
            name = Property(window, XCB_ATOM_WM_NAME);
        return QString::fromUtf8(name).trimmed();
    }

    // The window that has the keyboard; empty when none has (no focus, or the pointer's root).
    QString Focus()
    {
        if (!Connect())
            return QString();
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
            xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), nullptr), &std::free);
        if (!reply || reply->focus == XCB_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
            return QString();
        return QString::number(reply->focus);
    }

    // The window's place on the screen and its size; an empty rectangle when it is gone.
    QRect Geometry(const QString& id)
    {
        bool ok = false;
        const xcb_window_t window = id.toUInt(&ok);
        if (!ok || !Connect())
            return QRect();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(fConnection, xcb_get_geometry(fConnection, window), nullptr), &std::free);
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(fConnection, xcb_query_tree(fConnection, window), nullptr), &std::free);
        if (!geometry || !tree)
            return QRect();
        QPoint at(geometry->x, geometry->y);
        if (tree->parent != fRoot) {
            std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> moved(
                xcb_translate_coordinates_reply(fConnection,
                                                xcb_translate_coordinates(fConnection, window, fRoot, 0, 0), nullptr),
                &std::free);
            if (!moved)
                return QRect();
            at = QPoint(moved->dst_x, moved->dst_y);
        }
        return QRect(at, QSize(geometry->width, geometry->height));
    }

    // Where the pointer rests on the screen; (-1, -1) when that cannot be read.
    QPoint Pointer()
    {
        if (!Connect())
            return QPoint(-1, -1);
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
            xcb_query_pointer_reply(fConnection, xcb_query_pointer(fConnection, fRoot), nullptr), &std::free);
        return reply ? QPoint(reply->root_x, reply->root_y) : QPoint(-1, -1);
    }

    // 1 for a window that places itself (override-redirect: a menu, a tool tip, a completer's list), 0 for another,
    // -1 for a window gone.
    int IsPopup(const QString& id)
    {
        bool ok = false;
        const xcb_window_t window = id.toUInt(&ok);
        if (!ok || !Connect())
            return -1;
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(fConnection, xcb_get_window_attributes(fConnection, window), nullptr),
            &std::free);
        if (!attributes)
            return -1;
        return attributes->override_redirect ? 1 : 0;
    }

    // The server's clock in milliseconds, the one its input events are stamped with: the time of a property
    // change on a window of the test's own. 0 when the server cannot be reached.
    uint32_t ServerTime()
    {
        if (!Connect())
            return 0;
        if (fClock == XCB_NONE) {
            fClock = xcb_generate_id(fConnection);
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(fConnection, XCB_COPY_FROM_PARENT, fClock, fRoot, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        }
        xcb_change_property(fConnection, XCB_PROP_MODE_APPEND, fClock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(fConnection);
        while (xcb_generic_event_t* event = xcb_wait_for_event(fConnection)) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            const bool ours = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && notify->window == fClock;
            const uint32_t time = ours ? notify->time : 0;
            std::free(event);
            if (ours)
                return time;
        }
        return 0;
    }

private:
    // A connection whose server ended is made again, as a later server may take the display's name. That end is
    // read from the socket before anything is written to it.
    bool Connect()
    {
        if (fConnection) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(fConnection))
                std::free(event);
            if (!xcb_connection_has_error(fConnection))
                return true;
        }
        if (fConnection)
            xcb_disconnect(fConnection);
        fAtoms.clear();
        fClock = XCB_NONE;
        fConnection = xcb_connect(fName.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(fConnection))
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
        fRoot = screen ? screen->root : XCB_NONE;
        return fRoot != XCB_NONE;
    }

    xcb_atom_t Atom(const char* name)
    {
        for (const auto& [known, atom] : fAtoms)
            if (known == name)
                return atom;
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(fConnection, xcb_intern_atom(fConnection, 0, uint16_t(qstrlen(name)), name), nullptr),
            &std::free);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        fAtoms.emplace_back(QByteArray(name), atom);
        return atom;
    }

    QByteArray Property(xcb_window_t window, xcb_atom_t property)
    {
        if (property == XCB_ATOM_NONE)
            return QByteArray();
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                fConnection, xcb_get_property(fConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                nullptr),
            &std::free);
        if (!reply || reply->format != 8)
            return QByteArray();
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    bool Viewable(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(fConnection, xcb_get_window_attributes(fConnection, window), nullptr),
            &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    void Collect(xcb_window_t window, QStringList& ids)
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(fConnection, xcb_query_tree(fConnection, window), nullptr), &std::free);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = 0; i < count; ++i)
            if (Viewable(children[i]))
                ids << QString::number(children[i]);
        for (int i = 0; i < count; ++i)
            Collect(children[i], ids);
    }

    QString fName;
    xcb_connection_t* fConnection = nullptr;
    xcb_window_t fRoot = XCB_NONE;
    // The window whose property changes read the server's clock; made on the first question.
    xcb_window_t fClock = XCB_NONE;
    std::vector<std::pair<QByteArray, xcb_atom_t>> fAtoms;
};

} // namespace realwindow
