#pragma once

#include <QMessageBox>
#include <QString>

class REditPage;
class RFile;

// What the Output panel asks of the main window to bring an error's file to the front. The main window sets it
// at start-up (TFormOutput::SetHost); without one, error lines of files that are not open cannot be loaded.
// Main thread only.
class ROutputPanelHost
{
public:
    virtual ~ROutputPanelHost() = default;
    // The open document file of that name, or null.
    virtual RFile* FindFilePtr(const QString& fileName, int purpose) = 0;
    virtual int SelectFile(REditPage* page, int force) = 0;
    // Opens the file as a script (kind 1) or template (kind 2) and makes it the current document; below 0 when it
    // failed (the failure was reported).
    virtual int OpenSourceFile(const QString& fileName, int kind) = 0;
    virtual int IsDebugEnabled() const = 0;
    // The shared question dialog with a check box: the role of the pressed button, -1 for none.
    virtual int AskWithCheck(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* checked,
                             const QString& button1, int role1, const QString& button2, int role2) = 0;
};
