#pragma once

#include "ui_FormAbout.h"

#include <QDialog>

// The about box: the splash picture, the version, the maker's logo and links. Made for each showing and deleted
// afterwards (FormAbout while it is shown). Main thread only; modal.
class TFormAbout : public QDialog, public Ui_FormAbout
{
    Q_OBJECT

public:
    TFormAbout(QWidget* parent, Qt::WindowFlags flags);

    // Where paintEvent draws: the splash part, the logo and the version text, for a dialog of that size.
    static QRect SplashRect(const QSize& size);
    static QPoint LogoPosition(const QSize& size);
    static QRect VersionRect(const QSize& size);
    // Where the picture's light footer begins; the labels are laid out below it.
    static int FooterTop();

protected:
    void paintEvent(QPaintEvent* event) override;
};

extern TFormAbout* FormAbout;
