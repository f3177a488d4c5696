#include "RSplitter.h"

#include "RSplitterHandle.h"

RSplitter::RSplitter(QWidget* parent) : QSplitter(parent) {}

RSplitter::RSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

QSplitterHandle* RSplitter::createHandle()
{
    return new RSplitterHandle(orientation(), this);
}
