// The import and export built-ins: ImportFile and ExportFile through the main window, ExportCSV and ExportXML
// from the target document's template results.

#include "RBuiltinIO.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"

#include <algorithm>

namespace {

// The export formats whose rows must hold a multiple of 3 bytes, and the rows they get when none is asked for.
constexpr int kExportBase64 = 15;
constexpr int kExportUuencode = 16;
constexpr int kBase64DefaultRow = 48;
constexpr int kUuencodeDefaultRow = 45;
constexpr int kDefaultRow = 16;

} // namespace

RVariant RCompile::ImportFile(_node* node, RList* args)
{
    const int given = args->GetCount();
    if (given >= 2 && given <= 2)
        args->Add(new RVariant(kInt, 0));
    if (given >= 2 && given <= 3)
        args->Add(new RVariant(kInt, -1));
    CheckArguments(node, args, nullptr, 4, kInt, RVariant::kString, kInt, kInt, -1, 0);
    CheckScript(node);
    const int format = rbuiltinio::Argument(args, 0)->data.i;
    const QString name = rbuiltinio::Argument(args, 1)->ToQStringFromUTF8();
    const int words = rbuiltinio::Argument(args, 2)->data.i;
    const int defaultByte = rbuiltinio::Argument(args, 3)->data.i;

    // The main window sets the import settings from these for this import only and puts them back after it.
    int flags = RCompileConnect::kImportShowErrors | RCompileConnect::kImportSettings;
    if (words)
        flags |= RCompileConnect::kImportWordAddresses;
    if (defaultByte != -1)
        flags |= RCompileConnect::kImportDefaultByte | (defaultByte & 0xFF) << 8;
    int result = -1;
    RDocumentLink* imported = nullptr;
    if (connect) {
        emit connect->onImportFile(name, format, flags, &result, &imported);
        connect->WaitForSlot();
    }
    DoSelectEdit(result >= 0 ? imported : nullptr);
    if (result >= 0 && imported && DoFindFile(imported) < 0)
        documents.push_back(imported);
    CheckProgress();
    return RVariant(kInt, result);
}

RVariant RCompile::ExportFile(_node* node, RList* args)
{
    const int given = args->GetCount();
    static const int defaults[] = {0, 0, 0, 0, -1, 0, 1, 1};
    for (int position = std::max(given, 2); given >= 2 && position < 9; ++position) {
        const int type = position <= 4 ? kInt64 : kInt;
        args->Add(new RVariant(type, defaults[position - 1]));
    }
    static const int types[] = {kInt, RVariant::kString, kInt64, kInt64, kInt64, kInt, kInt, kInt, kInt};
    CheckArguments(node, args, types, 9, -1, -1, -1, -1, -1, 0);
    CheckScript(node);
    CheckFile(node);
    const int format = rbuiltinio::Argument(args, 0)->data.i;
    const QString name = rbuiltinio::Argument(args, 1)->ToQStringFromUTF8();
    Rint64 start = rbuiltinio::Argument(args, 2)->data.q;
    Rint64 size = rbuiltinio::Argument(args, 3)->data.q;
    const Rint64 address = rbuiltinio::Argument(args, 4)->data.q;
    int bytesPerRow = rbuiltinio::Argument(args, 5)->data.i;
    // Without an explicit row the encodings that need a multiple of 3 get their own usual row.
    if (given <= 5)
        bytesPerRow = format == kExportBase64     ? kBase64DefaultRow
                      : format == kExportUuencode ? kUuencodeDefaultRow
                                                  : kDefaultRow;
    const int words = rbuiltinio::Argument(args, 6)->data.i;
    const int spaces = rbuiltinio::Argument(args, 7)->data.i;
    const int linefeeds = rbuiltinio::Argument(args, 8)->data.i;
    if (size == 0)
        size = std::max<Rint64>(targetFile->GetSize() - start, 0);
    AdjustStartSizeForOffset(start, size);

    int result = -1;
    if (connect) {
        emit connect->onExportFile(format, name, targetFile, targetDocument, start, size, address, bytesPerRow, words,
                                   &result, spaces, linefeeds);
        connect->WaitForSlot();
    }
    CheckProgress();
    return RVariant(kInt, result);
}

RVariant RCompile::ExportCSV(_node* node, RList* args)
{
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    const QString name = rbuiltinio::Argument(args, 0)->ToQStringFromUTF8();
    const int result = targetDocument ? targetDocument->ExportTemplateResults(name, 0) : 0;
    CheckProgress();
    return RVariant(kInt, result);
}

RVariant RCompile::ExportXML(_node* node, RList* args)
{
    CheckScript(node);
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    const QString name = rbuiltinio::Argument(args, 0)->ToQStringFromUTF8();
    const int result = targetDocument ? targetDocument->ExportTemplateResults(name, 1) : 0;
    CheckProgress();
    return RVariant(kInt, result);
}
