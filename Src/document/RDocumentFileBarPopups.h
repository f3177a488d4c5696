#pragma once

#include "RFileBarPopups.h"

// The file bar's own lists behind the main window's toolbar choosers. Main thread only.
class RDocumentFileBarPopups : public RFileBarPopups
{
public:
    void DisplayFileBarTemplatePopup(TFormEdit* document, int syntaxMode, int placeAbove, QWidget* anchor,
                                     QLabel* label) override;
    void DisplayFileBarScriptPopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label) override;
    void EnsureHidden() override;
};
