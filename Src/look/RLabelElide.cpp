#include "RLabelElide.h"

RLabelElide::RLabelElide(QWidget* parent) : QLabel(parent) {}

void RLabelElide::setText(const QString& text)
{
    fFullText = text;
    Refresh();
}

bool RLabelElide::updateElidedText()
{
    if (width() == 0)
        return false;
    const QString shown = fontMetrics().elidedText(fFullText, Qt::ElideRight, width());
    if (QLabel::text() != shown)
        QLabel::setText(shown);
    return shown != fFullText;
}

void RLabelElide::Refresh()
{
    setToolTip(updateElidedText() ? fFullText : QString());
}

void RLabelElide::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Refresh();
}
