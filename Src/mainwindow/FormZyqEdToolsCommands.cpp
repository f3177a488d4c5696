// The calculator document's runs; the small tools' commands are RToolsCommands'.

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
    RunEngine()->Execute(3, target, document->GetFilename(), 0, QString(), 1, nullptr, queued, 0, -1, firstLine);
}
