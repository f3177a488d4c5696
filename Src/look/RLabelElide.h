#pragma once

#include <QLabel>

// Shows its text shortened at the right to its width, with the full text as tool tip once shortened.
class RLabelElide : public QLabel
{
    Q_OBJECT

public:
    explicit RLabelElide(QWidget* parent = nullptr);

    void setText(const QString& text);
    // The full text, also while a shortened one is shown.
    QString text() const { return fFullText; }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    // Returns whether the text had to be shortened; a label without width changes nothing.
    bool updateElidedText();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refresh();

    QString fFullText;
};
