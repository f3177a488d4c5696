#pragma once

#include <QSplashScreen>

// The start-up splash: its image with the program's version text in the footer. It closes itself through the
// application object 2500 ms after it was shown. Main thread only.
class TFormSplash : public QSplashScreen
{
    Q_OBJECT
public:
    static constexpr int kCloseDelayMs = 2500;

    TFormSplash(QScreen* screen, const QPixmap& pixmap, Qt::WindowFlags flags);

    // Shows the splash on the primary screen unless the program runs without a window (gNoInterface) or the
    // hide-splash setting is on, and starts its close timer (a child named "SplashCloseTimer"). Returns the
    // splash, which FormSplash then holds too, or null when none is shown.
    static TFormSplash* ShowStartupSplash();

protected:
    void drawContents(QPainter* painter) override;
};
