#include "ROutputEdit.h"

ROutputEdit::ROutputEdit(QWidget* parent) : QTextEdit(parent) {}

void ROutputEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    QTextEdit::mouseDoubleClickEvent(event);
}
