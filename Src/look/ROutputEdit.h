#pragma once

#include <QTextEdit>

// A text area that reports double clicks (the output panels jump to the line clicked).
class ROutputEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit ROutputEdit(QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
