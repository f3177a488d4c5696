#include "RDocumentFileBarPopups.h"

#include "FormEdit.h"

#include <QMenu>

void RDocumentFileBarPopups::DisplayFileBarTemplatePopup(TFormEdit* document, int syntaxMode, int placeAbove,
                                                         QWidget* anchor, QLabel* label)
{
    TFormEdit::DisplayFileBarTemplatePopup(document, syntaxMode, placeAbove, anchor, label);
}

void RDocumentFileBarPopups::DisplayFileBarScriptPopup(TFormEdit* document, int placeAbove, QWidget* anchor,
                                                       QLabel* label)
{
    TFormEdit::DisplayFileBarScriptPopup(document, placeAbove, anchor, label);
}

void RDocumentFileBarPopups::EnsureHidden()
{
    if (QMenu* popup = TFormEdit::GetFileBarPopup())
        popup->hide();
}
