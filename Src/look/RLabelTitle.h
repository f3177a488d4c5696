#pragma once

#include <QLabel>

// A title drawn shortened at the right to the label's width, centred when the label asks for it and it fits.
class RLabelTitle : public QLabel
{
    Q_OBJECT

public:
    explicit RLabelTitle(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override { return QSize(0, 0); }
    // Where the text starts: 0, or centred when the alignment is exactly centred.
    int TextX(int textWidth) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
