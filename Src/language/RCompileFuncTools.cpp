#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RCompile.h"
#include "RFile.h"
#include "RList.h"
#include "RToolEngines.h"
#include "RTypedef.h"
#include "RVariableFlags.h"
#include "TSortOptions.h"

using namespace rbuiltin;
using rbuiltinio::Argument;

// HexOperation, SortLines and SortRecords: the run's target range handed to the engines of the tools layer.

namespace {

constexpr int kToolAny = -1;

void ToolAddDefault(RList* args, int position, int type, long long value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(type, value));
}

void ToolAddDefaultString(RList* args, int position)
{
    if (args->GetCount() == position)
        args->Add(RVariant::CreateString(""));
}

// The key data type of a sort for a type name of the language: 0 to 9 for the numbers, 10 to 13 for the strings;
// -1 for anything else (unknown names, dates, half floats, structures).
int SortKeyType(const char* name, int keySize)
{
    const int id = RCompile::FindBaseType(name);
    if (id < 0)
        return -1;
    const RTypedef& type = gBaseTypedefs[id];
    if (type.arrayLength == 0) {
        const bool wide = (type.flags & FLAG_WIDE) != 0;
        if (keySize < 1)
            return wide ? TSortOptions::kKeyZeroWString : TSortOptions::kKeyZeroString;
        return wide ? TSortOptions::kKeyFixedWString : TSortOptions::kKeyFixedString;
    }
    if (type.arrayLength == -1 && type.baseType >= 0 && type.baseType <= 9)
        return type.baseType;
    return -1;
}

} // namespace

Rint64 RCompile::ToolRange(Rint64* start, Rint64 size) const
{
    if (size == 0)
        size = targetFile->GetSize() - *start;
    AdjustStartSizeForOffset(*start, size);
    return size;
}

RVariant RCompile::HexOperation(_node* node, RList* args)
{
    CheckFile(node);
    CheckScript(node);
    ToolAddDefault(args, 4, kInt, 0);
    ToolAddDefault(args, 5, kInt64, 0);
    const int types[] = {kInt, kInt64, kInt64, kToolAny, kToolAny, kInt64};
    CheckArguments(node, args, types, 6, -1, -1, -1, -1, -1, 0);
    Rint64 start = Argument(args, 1)->data.q;
    const Rint64 size = ToolRange(&start, Argument(args, 2)->data.q);
    const RVariant* step = Argument(args, 4);
    // The int 0 (also the default) adds nothing.
    if (step->type == kInt && step->data.i == 0)
        step = nullptr;
    const RHexOperationEngine engine = R_GetHexOperationEngine();
    if (!engine)
        RuntimeError(node, "No hex operation engine is available.");
    const Rint64 result = engine(targetFile, start, size, Argument(args, 0)->data.i, Argument(args, 3), step,
                                 Argument(args, 5)->data.q, bigEndian);
    CheckProgress();
    return RVariant(kInt64, result);
}

RVariant RCompile::RunSort(_node* node, const TSortOptions& options, Rint64 start, Rint64 size)
{
    const RSortEngine engine = R_GetSortEngine();
    if (!engine)
        RuntimeError(node, "No sort engine is available.");
    const int result = targetDocument ? engine(targetDocument, options, start, size) : -1;
    CheckProgress();
    return RVariant(kInt, result);
}

RVariant RCompile::SortLines(_node* node, RList* args)
{
    CheckFile(node);
    CheckScript(node);
    const long long defaults[] = {0, 0, 1, 1, 0, 0, 0, 0, -1};
    const int defaultTypes[] = {kInt64, kInt64, kInt, kInt, kInt, kInt, kInt, kInt, kInt};
    for (int i = args->GetCount(); i < 9; ++i)
        ToolAddDefault(args, i, defaultTypes[i], defaults[i]);
    ToolAddDefaultString(args, 9);
    ToolAddDefault(args, 10, kInt, 0);
    ToolAddDefault(args, 11, kInt, 0);
    const int types[] = {kInt64, kInt64, kInt, kInt, kInt, kInt, kInt, kInt, kInt, RVariant::kString, kInt, kInt};
    CheckArguments(node, args, types, 12, -1, -1, -1, -1, -1, 0);

    TSortOptions options;
    options.fSortRange = 2;
    options.fBinaryRecords = 0;
    options.fDescending = Argument(args, 2)->data.i == 0 ? 1 : 0;
    options.fCaseSensitive = Argument(args, 3)->data.i;
    options.fRemoveDuplicates = Argument(args, 4)->data.i;
    options.fRemoveEmptyLines = Argument(args, 5)->data.i;
    options.fIgnoreLeadingSpace = Argument(args, 6)->data.i;
    options.fNumericSort = Argument(args, 7)->data.i;
    const int column = Argument(args, 8)->data.i;
    if (column >= 0) {
        options.fUseColumn = 1;
        options.fStartColumn = column;
    }
    const QString delimiter = QString::fromUtf8(TextData(*Argument(args, 9)));
    if (!delimiter.isEmpty()) {
        options.fUseDelimiter = 1;
        options.fDelimiterType = 5;
        options.fCustomDelimiter = delimiter;
    }
    options.fKeyField = Argument(args, 10)->data.i;
    options.fHandleQuotes = Argument(args, 11)->data.i;

    Rint64 start = Argument(args, 0)->data.q;
    const Rint64 size = ToolRange(&start, Argument(args, 1)->data.q);
    return RunSort(node, options, start, size);
}

RVariant RCompile::SortRecords(_node* node, RList* args)
{
    CheckFile(node);
    CheckScript(node);
    ToolAddDefault(args, 2, kInt, 0);
    ToolAddDefault(args, 3, kInt64, 0);
    ToolAddDefault(args, 4, kInt64, 0);
    ToolAddDefault(args, 5, kInt64, 0);
    ToolAddDefault(args, 6, kInt, 1);
    const int types[] = {kInt64, RVariant::kString, kInt, kInt64, kInt64, kInt64, kInt};
    CheckArguments(node, args, types, 7, -1, -1, -1, -1, -1, 0);

    const int keySize = Argument(args, 2)->data.i;
    const int keyType = SortKeyType(TextData(*Argument(args, 1)), keySize);
    if (keyType < 0)
        return RVariant(kInt, -1);
    TSortOptions options;
    options.fSortRange = 2;
    options.fBinaryRecords = 1;
    options.fDescending = Argument(args, 6)->data.i == 0 ? 1 : 0;
    options.fRecordSize = QString::number(Argument(args, 0)->data.q);
    options.fKeyType = keyType;
    options.fKeySize = QString::number(keySize);
    options.fKeyOffset = QString::number(Argument(args, 3)->data.q);

    Rint64 start = Argument(args, 4)->data.q;
    const Rint64 size = ToolRange(&start, Argument(args, 5)->data.q);
    return RunSort(node, options, start, size);
}
