#include "RFrame.h"

RFrame::RFrame(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void RFrame::paintEvent(QPaintEvent*) {}
