#pragma once

#include <QLineEdit>

class RToolButton;

// A search field whose button inside the right edge turns into a cancel button while text is present.
class RLineEditSearch : public QLineEdit
{
    Q_OBJECT

public:
    explicit RLineEditSearch(QWidget* parent = nullptr);

    RToolButton* searchButton() const { return fButton; }

public slots:
    void On_SearchButtonClicked();
    void On_SearchTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int fFrame; // measured before the padding style sheet changes the style

    RToolButton* fButton;
};
