#include "RSplitterHandle.h"

RSplitterHandle::RSplitterHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent)
{
}

void RSplitterHandle::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}
