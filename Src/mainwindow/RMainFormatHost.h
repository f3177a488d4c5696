#pragma once

#include "RFormatCommandsHost.h"

class TFormZyqEd;

// The main window as the Format and syntax commands see it: the current document, the focus after a menu command,
// the beautify dialog under the frame window, the document's syntax and the output panel.
class RMainFormatHost : public RFormatCommandsHost
{
public:
    explicit RMainFormatHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    void ReturnFocus() override;
    TFormBeautify* MakeBeautifyDialog() override;
    void HideFloatingFileBar() override;
    void SyntaxChanged(int rebuild) override;
    QString SuggestedSyntax() override;
    void SelectDocument(TFormEdit* document) override;
    void OpenDocument(const QString& fileName) override;
    void ShowInOutput(const QString& title, const QString& fileName) override;

private:
    TFormZyqEd* fWindow;
};
