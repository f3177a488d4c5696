#include "FormAbout.h"

#include "RApplication.h"
#include "RConfig.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QDate>
#include <QLinearGradient>
#include <QPainter>

TFormAbout* FormAbout = nullptr;

namespace {

constexpr int kSplashWidth = 548;
constexpr int kSplashHeight = 392;
constexpr int kVersionBottom = 385;
constexpr int kVersionFontPixels = 16;
// The picture's light footer, where the links, slogan and year are written, begins this far down
// (scripts/make_splash.py); above it the text would overlap the dark panel and its orange edge.
constexpr int kSplashFooterTop = 280;
constexpr int kFooterInset = 3;

} // namespace

TFormAbout::TFormAbout(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    const QString web = gConfig ? gConfig->GetWebAddress() : QString();
    LabelLinks->setText(QStringLiteral("<a href=\"") + web + QStringLiteral("\"><font color=\"black\">") +
                        QStringLiteral("Glimtrax</font></a> | <a href=\"") + web +
                        QStringLiteral("zyqeditor/\"><font color=\"black\">Zyq Editor</font></a>"));
    R_SetupDialog(this);
    R_SetDialogDisplayPosition(this);
    LabelYear->setText(QStringLiteral("<font color=\"black\">Copyright &copy; ") +
                       QString::number(QDate::currentDate().year()) + QStringLiteral(" Glimtrax</font>"));
    for (QWidget* label : std::initializer_list<QWidget*>{LabelLinks, LabelSlogan, LabelYear})
        R_CheckFontSize(label);
    spacerTop->changeSize(spacerTop->sizeHint().width(), kSplashFooterTop + kFooterInset, QSizePolicy::Minimum,
                          QSizePolicy::Fixed);
    spacerBottom->changeSize(spacerBottom->sizeHint().width(), spacerBottom->sizeHint().height(), QSizePolicy::Minimum,
                             QSizePolicy::Expanding);
    verticalLayout->invalidate();
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

int TFormAbout::FooterTop()
{
    return kSplashFooterTop;
}

QRect TFormAbout::SplashRect(const QSize& size)
{
    return QRect((size.width() - kSplashWidth) / 2, 0, kSplashWidth, kSplashHeight);
}

QPoint TFormAbout::LogoPosition(const QSize& size)
{
    return QPoint(4, size.height() - 34);
}

QRect TFormAbout::VersionRect(const QSize& size)
{
    return QRect(QPoint(0, 4), QPoint(size.width() - 9, kVersionBottom));
}

void TFormAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height() + 1);
    gradient.setColorAt(0, QColor(247, 115, 0));
    gradient.setColorAt(0.9, QColor(255, 184, 0));
    gradient.setColorAt(1, QColor(255, 184, 0));
    painter.fillRect(rect(), gradient);
    const QPixmap splash(QStringLiteral(":/Icons/resources/Splash.png"));
    painter.drawPixmap(SplashRect(size()), splash, QRect(1, 1, kSplashWidth, kSplashHeight));
    painter.drawPixmap(LogoPosition(size()), QPixmap(QStringLiteral(":/Icons/resources/Glimtrax.png")));
    QFont font = painter.font();
    font.setPixelSize(kVersionFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(VersionRect(size()), Qt::AlignRight | Qt::AlignTop, RApplication::GetVersionStr());
}
