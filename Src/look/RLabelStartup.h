#pragma once

#include <QLabel>

// The start-up label: its text on a rounded plate drawn from three pictures.
class RLabelStartup : public QLabel
{
    Q_OBJECT

public:
    explicit RLabelStartup(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
