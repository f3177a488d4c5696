#include "RDocumentFileBarPopups.h"

#include "FormEdit.h"
#include "FormFileBarList.h"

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
    if (TFormFileBarList* popup = TFormEdit::GetFileBarPopup())
        popup->hide();
}
