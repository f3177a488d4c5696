// The calculator document's runs, and the window's entries to the small tools, whose commands are RToolsCommands'.

#include "FormEdit.h"
#include "FormZyqEd.h"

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

int TFormZyqEd::ConvertFile(TFormEdit* document, Rint64 start, Rint64 size, RCharSet* sourceSet, int sourceEndian,
                            RCharSet* targetSet, int targetEndian, int linefeedKind, int replacement, int includeBOM)
{
    return ToolsCommands()->ConvertFile(document, start, size, sourceSet, sourceEndian, targetSet, targetEndian,
                                        linefeedKind, replacement, includeBOM);
}
