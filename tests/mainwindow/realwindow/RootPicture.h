#pragma once

// The picture of an X display's whole screen, read in one request over a connection of the test's own: ImageMagick's
// import, started for every picture, took a tenth of a processor-second for each.

#include <QImage>
#include <QScopeGuard>
#include <QString>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace realwindow {

// What the root window shows, in 32-bit RGB; a null image when the display cannot be read, or when its screen is
// not the 24-bit colour in 32-bit pixels of the tests' servers.
inline QImage RootPicture(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return QImage();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen || screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return QImage();
    bool wordPixels = false;
    for (xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
        if (format.data->depth == 24)
            wordPixels = format.data->bits_per_pixel == 32;
    if (!wordPixels)
        return QImage();
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    const xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                        uint16_t(width), uint16_t(height), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(connection, cookie, nullptr),
                                                                       &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < width * height * 4)
        return QImage();
    // The server leaves the pixels' top byte as it likes: the copy sets it opaque, as a picture read from a file is.
    const QImage view(xcb_get_image_data(reply.get()), width, height, width * 4, QImage::Format_ARGB32);
    return view.convertToFormat(QImage::Format_RGB32);
}

} // namespace realwindow
