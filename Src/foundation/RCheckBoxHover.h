#pragma once

#include <QCheckBox>

// A check box drawn as a tinted row that darkens under the mouse; a click anywhere on the row toggles it.
// Main thread only.
class RCheckBoxHover : public QCheckBox
{
    Q_OBJECT

public:
    explicit RCheckBoxHover(QWidget* parent = nullptr);
    explicit RCheckBoxHover(const QString& text, QWidget* parent = nullptr);
    ~RCheckBoxHover() override;

    int GetHover() const { return hover; }
    void SetHover(int flag);
    // The opacity of the row's tint: 96 checked, 48 not, one and a half times that under the mouse.
    int TintAlpha() const;

protected:
    bool event(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int hover = 0;
};
