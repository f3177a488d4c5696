#pragma once

#include <QLineEdit>

class RToolButton;

// A line edit with an arrow button inside its right edge; the owner shows its history on the button's popup().
class RLineEditPopup : public QLineEdit
{
    Q_OBJECT

public:
    explicit RLineEditPopup(QWidget* parent = nullptr);

    void layoutButton();
    RToolButton* arrowButton() const { return fButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int fFrame; // measured before the padding style sheet changes the style

    RToolButton* fButton;
    int fSide;
};
