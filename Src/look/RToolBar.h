#pragma once

#include <QToolBar>

// A toolbar painted in the theme's colours, unless the theme keeps tool bars native.
class RToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit RToolBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
