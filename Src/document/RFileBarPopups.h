#pragma once

class QLabel;
class QWidget;
class TFormEdit;

// The choosers of the document's file bar as the main window's toolbar buttons open them, filled by the file bar.
// Main thread only.
class RFileBarPopups
{
public:
    virtual ~RFileBarPopups() = default;

    // The template list of the document under the anchor (above it with placeAbove); syntaxMode offers the
    // syntaxes of a text document in the same list.
    virtual void DisplayFileBarTemplatePopup(TFormEdit* document, int syntaxMode, int placeAbove, QWidget* anchor,
                                             QLabel* label) = 0;
    // The script list; the document may be null.
    virtual void DisplayFileBarScriptPopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label) = 0;
    // Hides the floating list when it shows, before a command opens a dialog of its own.
    virtual void EnsureHidden() = 0;
};
