// The Tools menu's small tools: the calculator, the base converter and the character set conversion, with the
// conversion routine the status bar and the View menu share.

#include "FormConverter.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RConverter.h"
#include "RInterface.h"
#include "RLinefeeds.h"

void TFormZyqEd::EvaluateCalculator(TFormEdit* document)
{
    if (document)
        document->ExecuteCalculator();
}

void TFormZyqEd::RunCalculator(TFormEdit* document, const QString& targetName, Rint64 firstLine)
{
    if (!document)
        return;
    TFormEdit* target = nullptr;
    if (!targetName.isEmpty())
        if (RFile* file = FindFilePtr(targetName, 0))
            target = TFormEdit::GetFirstFileView(file);
    // A run of another template or script holds the interpreter thread: the calculation then runs here at once.
    const int queued = IsCompileRunning() ? 0 : 1;
    Execute(3, target, document->GetFilename(), 0, QString(), 1, nullptr, queued, 0, -1, firstLine);
}

void TFormZyqEd::CreateSmallTools()
{
    ToolsCommands()->ShowBaseConverterAtStart();
}

void TFormZyqEd::on_ActionToolsConvert_triggered()
{
    TFormEdit* document = gEdit;
    if (!document)
        return;
    if (!FormConverter) {
        QWidget* parent = GetFrameWindow() ? static_cast<QWidget*>(GetFrameWindow()) : this;
        FormConverter = new TFormConverter(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                       Qt::WindowCloseButtonHint);
    }
    SaveFocus();
    FormConverter->Setup();
    const int result = FormConverter->exec();
    if (result != 0 && gEdit == document) {
        Rint64 start = 0;
        Rint64 size = document->GetDataSize();
        if (TFormConverter::fRange == 1 && document->GetSelSize() > 0) {
            start = document->GetSelStart();
            size = document->GetSelSize();
        }
        ConvertFile(document, start, size, FormConverter->GetSourceCharSet(), FormConverter->GetSourceEndian(),
                    FormConverter->GetTargetCharSet(), FormConverter->GetTargetEndian(),
                    FormConverter->GetTargetLinefeeds(), TFormConverter::fByteValue, FormConverter->GetIncludeBOM());
    }
    RestoreFocus(1);
}

int TFormZyqEd::ConvertFile(TFormEdit* document, Rint64 start, Rint64 size, RCharSet* sourceSet, int sourceEndian,
                            RCharSet* targetSet, int targetEndian, int linefeedKind, int replacement, int includeBOM)
{
    if (!document || !document->GetFile())
        return -1;
    const bool whole = size == document->GetDataSize();
    const int result = RConverter::Convert(document, document->GetFile(), start, size, sourceSet, sourceEndian,
                                           targetSet, targetEndian, linefeedKind, replacement, includeBOM);

    // A text document without linefeeds takes the new kind for the lines the user types.
    if (result >= 0 && linefeedKind != 0 && whole && document->HasTextInterface())
        if (RLinefeeds* linefeeds = document->GetLinefeeds())
            if (linefeeds->GetFoundType() == 0)
                linefeeds->SetPreferredType(linefeedKind);

    const bool setChanged =
        targetSet && (sourceSet != targetSet || (targetEndian != -1 && targetEndian != sourceEndian));
    if (result > 0 && targetSet && setChanged && whole) {
        RInterface* profile = document->GetInterface();
        if (profile && profile->IsBasicTextInterface()) {
            if (RInterface* text = FindInterfaceByType(0, targetSet->fID)) {
                if (targetEndian != -1)
                    document->SetEndian(targetEndian);
                SetEditorInterface(document, text, targetEndian, -1, -1, targetSet->fID, -1);
                UpdateMenuView(0);
            }
        } else {
            document->SetCharSetID(targetSet->fID);
            if (targetEndian != -1)
                document->SetEndian(targetEndian);
            document->ApplyInterface(0);
            UpdateMenuView(0);
        }
    }
    if (result > 0 && targetSet && gConfig)
        gConfig->MoveCharSetToRecentTop(targetSet);
    UpdateStatusBar();
    return result;
}

void TFormZyqEd::on_ActionToolsEditConverters_triggered()
{
    // The converter list's editor is not part of the program; the command stays on no menu.
}

void TFormZyqEd::on_ActionEditInsertSymbol_triggered()
{
    // Hidden when the window is built; kept so that a user's key for it does nothing rather than fail.
}
