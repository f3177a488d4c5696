#pragma once

#include <QWidget>

// Base of the top-level windows that draw their own frame (the main window and floating tab windows). The window
// system adds no frame, so geometry() is the whole window as the user sees it, frame included; placement code
// measures and moves these windows through it and recognises them by their class.
class RFrameWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RFrameWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~RFrameWindow() override;
};
