#pragma once

#include "RFileDropHost.h"

class TFormZyqEd;

// The main window as dropped files see it: its project opening, its import and its documents.
class RMainFileDropHost : public RFileDropHost
{
public:
    explicit RMainFileDropHost(TFormZyqEd* window) : fWindow(window) {}

    int OpenProject(const QString& name) override;
    bool ImportOnDrop(const QString& name) override;
    void OpenDropped(const QString& name, RFloatingDockWidget* floating) override;
    void BringToFront() override;

private:
    TFormZyqEd* fWindow;
};
