#pragma once

#include <QFrame>

// A plain container for forms: it paints nothing, whatever its frame settings, so its parent's background shows.
class RFrame : public QFrame
{
    Q_OBJECT

public:
    explicit RFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
