#include "FormSplash.h"

#include "RAppGlobals.h"
#include "RApplication.h"
#include "RConfig.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

TFormSplash::TFormSplash(QScreen* screen, const QPixmap& pixmap, Qt::WindowFlags flags)
    : QSplashScreen(screen, pixmap, flags)
{
    // The image's transparent corners are no part of the window.
    if (pixmap.hasAlphaChannel())
        setMask(pixmap.mask());
    setWindowTitle(QStringLiteral("Zyq Editor Splash"));
}

TFormSplash* TFormSplash::ShowStartupSplash()
{
    if (gNoInterface || (gConfig && gConfig->fHideSplash))
        return nullptr;
    const QPixmap image(QStringLiteral(":/Icons/resources/Splash.png"));
    auto* splash = new TFormSplash(QGuiApplication::primaryScreen(), image, Qt::WindowStaysOnTopHint);
    FormSplash = splash;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
    auto* timer = new QTimer(splash);
    timer->setObjectName(QStringLiteral("SplashCloseTimer"));
    timer->setSingleShot(true);
    timer->setInterval(kCloseDelayMs);
    connect(timer, &QTimer::timeout, gApplication, &RApplication::on_CloseSplash);
    timer->start();
    return splash;
}

void TFormSplash::drawContents(QPainter* painter)
{
    QFont font = painter->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRect(QPoint(0, 290), QPoint(width() - 9, height() - 9)), Qt::AlignRight | Qt::AlignBottom,
                      RApplication::GetVersionStr());
}
