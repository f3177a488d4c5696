#pragma once

#include "RStyle.h"
#include "RStyleUnix.h"
#include "RecordingPainter.h"
#include "ThemeFixture.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <functional>
#include <memory>

// Distinct opaque colours for the style's slots.
inline QColor StyleSlotColour(int slot)
{
    return QColor((slot * 41) % 190 + 40, (slot * 97) % 190 + 30, (slot * 59) % 190 + 50);
}

// A theme with every slot the styles paint with set to its own colour, no native parts and no rounded parts;
// the styles under test and the toolkit's Fusion style as the reference for what is handed on.
class AppStyleFixture : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        for (int slot : {0,   84,  137, 138, 139, 140, 141, 142, 146, 147, 148, 149, 150, 151, 172, 173, 174, 175, 176,
                         177, 178, 179, 180, 181, 182, 183, 187, 188, 189, 190, 191, 192, 193, 194, 196, 206, 207, 321})
            SetSlot(slot, StyleSlotColour(slot));
        for (int slot : {157, 158, 159})
            theme().SetColor(slot, 255);
        theme().SetColor(219, 128);
        theme().fNative = 0;
        theme().fRounded = 0;
        fStyle = std::make_unique<RStyle>();
        fUnix = std::make_unique<RStyleUnix>();
        fBase.reset(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void TearDown() override
    {
        fUnix.reset();
        fStyle.reset();
        fBase.reset();
        ThemeFixture::TearDown();
    }

    void SetSlot(int slot, const QColor& colour) { theme().SetColor(slot, R_MakeRColor(colour)); }
    QColor Colour(int slot) const { return StyleSlotColour(slot); }

    // A white image of the size with the drawing on it.
    static QImage Paint(QSize size, const std::function<void(QPainter&)>& draw)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter);
        painter.end();
        return image.convertToFormat(QImage::Format_RGB32);
    }

    static QColor Pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

    std::unique_ptr<RStyle> fStyle;
    std::unique_ptr<RStyleUnix> fUnix;
    std::unique_ptr<QStyle> fBase;
};
