#pragma once

#include <QSplitterHandle>

// A splitter handle that reports double clicks instead of handling them.
class RSplitterHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    RSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
