#pragma once

#include <QPixmap>
#include <QWidget>

// The floating image of a tab dragged along its bar.
class RMovableTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RMovableTabWidget(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap fPixmap;
};
