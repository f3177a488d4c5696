#pragma once

#include "RMainWindowLink.h"

#include <QObject>

// A main window that does nothing; tests and benchmarks override what they watch.
class NullMainWindowLink : public RMainWindowLink
{
public:
    QObject object;

    QObject* GetObject() override { return &object; }
    QWidget* GetFrameWindow() override { return nullptr; }
    void ShowStatusMessage(const QString&, int) override {}
    void ShowStatusWarning(const QString&, int, int) override {}
    void ShowStatusOverride(const QString&) override {}
    void ReplaceStatusMessage(const QString&, int) override {}
    void ClearStatusMessage() override {}
    QString GetStatusMessage() override { return QString(); }
    bool GetHighlightStatusBar() override { return false; }
    void SaveFocus() override {}
    void RestoreFocus(int) override {}
    bool IsProgressVisible() override { return false; }
    void On_UpdateProgressBar() override {}
    void EnableTitleBarMasks(bool) override {}
};
