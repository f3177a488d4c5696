#pragma once

#include <QBasicTimer>
#include <QGroupBox>
#include <QIcon>
#include <QKeySequence>

class QStyleOptionGroupBox;

// A group box drawn as a title with a line beside it, which can be made expandable: a plus or minus button in
// the check-box place (or the title's mnemonic) collapses and expands its contents, and the window shrinks or
// grows to fit, now and once more after a short delay when the layouts have settled.
class RGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit RGroupBox(QWidget* parent = nullptr);
    explicit RGroupBox(const QString& title, QWidget* parent = nullptr);

    void SetExpandable(int on);
    void SetExpanded(int expand, int force = 0);
    void setTitle(const QString& title);

    // The style's check-box and label rectangles, with the check box counted whether expandable or not.
    QRect CheckBoxRect() const;
    QRect LabelRect() const;

    QIcon plusIcon;
    QIcon minusIcon;
    int expandable = 0;
    int expanded = 1;
    int relayoutWindow = 1; // lay the window out and resize it after each change
    int buttonHovered = 0;
    int shortcutId = 0;
    // Keep the window's left edge at anchorX and its bottom edge at anchorBottom (global) after each resize.
    int anchorWindow = 0;
    int anchorX = 0;
    int anchorBottom = 0;
    QBasicTimer relayoutTimer;
    // Set by dialogs that want the toolkit's plain group box instead of the header-line look.
    int plainLook = 0;
    // Set by dialogs that place the box only for its layout: nothing is drawn, title and frame included.
    int drawNothing = 0;

signals:
    void groupExpanded(int expanded);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Initialize();
    void InitializeOption(QStyleOptionGroupBox* option, bool withCheckBox) const;
    void RelayoutWindow();

    QKeySequence fMnemonic;
};
