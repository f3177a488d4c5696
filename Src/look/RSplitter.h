#pragma once

#include <QSplitter>

// A splitter whose handles report double clicks (RSplitterHandle).
class RSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit RSplitter(QWidget* parent = nullptr);
    explicit RSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};
