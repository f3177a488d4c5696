#include "RLineEditSearch.h"

#include "RToolButton.h"

#include <QIcon>
#include <QStyle>

RLineEditSearch::RLineEditSearch(QWidget* parent) : QLineEdit(parent)
{
    fFrame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int frame = fFrame;
    const QSize hint = sizeHint();
    fButton = new RToolButton(this);
    fButton->setFixedSize(hint.height() - 2, hint.height() - 2);
    fButton->setCursor(Qt::ArrowCursor);
    setStyleSheet(QStringLiteral("QLineEdit { padding-right: %1px }").arg(hint.height() - 2 - frame));
    setMinimumHeight(hint.height());
    connect(fButton, &QToolButton::clicked, this, &RLineEditSearch::On_SearchButtonClicked);
    connect(this, &QLineEdit::textChanged, this, &RLineEditSearch::On_SearchTextChanged);
    On_SearchTextChanged(QString());
}

void RLineEditSearch::On_SearchTextChanged(const QString& text)
{
    if (text.isEmpty()) {
        fButton->setIcon(QIcon(QStringLiteral(":/Icons/resources/Search.png")));
        fButton->setToolTip(tr("Search"));
    } else {
        fButton->setIcon(QIcon(QStringLiteral(":/Icons/resources/SearchCancel.png")));
        fButton->setToolTip(tr("Cancel Search"));
    }
}

void RLineEditSearch::On_SearchButtonClicked()
{
    clear();
    setFocus(Qt::OtherFocusReason);
    // Owners that follow typing follow the cancel too.
    emit textEdited(QString());
}

void RLineEditSearch::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fButton->move(width() - fButton->width() - fFrame, fFrame);
}
