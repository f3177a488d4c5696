// The options of the hex operations and Sort dialogs, whose commands are RToolsCommands', and the report of a
// sort's end.

#include "FormOperation.h"
#include "FormSort.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RThreadWorker.h"

namespace {

void ReportSortFinished(QObject* receiver, int kind, int result)
{
    static_cast<TFormZyqEd*>(receiver)->On_SortFinished(kind, result);
}

} // namespace

void TFormZyqEd::RegisterOperationDialogs()
{
    gConfig->RegisterBlock(RConfigBlock::FormOperation,
                           {[](FILE* file, int version) { return TFormOperation::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormOperation::WriteOptions(file, version); }});
    gConfig->RegisterBlock(RConfigBlock::SortOptions,
                           {[](FILE* file, int version) { return TFormSort::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormSort::WriteOptions(file, version); }});
    RThreadWorker::SetFinishedReceiver(this, &ReportSortFinished);
}

void TFormZyqEd::On_SortFinished(int, int)
{
    UpdateMenuTools(0);
}
