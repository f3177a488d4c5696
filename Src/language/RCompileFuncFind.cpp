// The find built-ins: a script's value, options and range become the engine's search, and its hits come back as a
// position, a count or a result structure made at run time.

#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RFindPass.h"
#include "RList.h"
#include "RQuickList.h"
#include "RResultBuilder.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilPath.h"
#include "RVariable.h"

#include <cstdio>
#include <memory>

using namespace rbuiltin;
using rbuiltinio::Argument;

namespace {

constexpr int kAny = -1;
constexpr int kFoundWrapped = 100;

void AddDefault(RList* args, int position, int type, long long value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(type, value));
}

void AddDefaultDouble(RList* args, int position, double value)
{
    if (args->GetCount() == position) {
        auto* v = new RVariant(kDouble);
        v->data.d = value;
        args->Add(v);
    }
}

// The value to find (or put in) as the engine's bytes and find type.
RFindPass::Data SearchData(const RVariant& value, int bigEndian)
{
    RFindPass::Data data;
    if (value.type == RVariant::kString) {
        data.bytes = TextBytes(value);
        data.type = 0;
    } else if (value.type == RVariant::kWString) {
        const int units = UnitLength(value);
        const char16_t* text = UnitData(value);
        data.bytes.resize(qsizetype(units) * 2);
        for (int i = 0; i < units; ++i) {
            const unsigned hi = unsigned(text[i]) >> 8;
            const unsigned lo = unsigned(text[i]) & 0xff;
            data.bytes[2 * i] = char(bigEndian ? hi : lo);
            data.bytes[2 * i + 1] = char(bigEndian ? lo : hi);
        }
        data.type = 3;
    } else {
        const Rint64 size = value.SizeOf();
        if (size > 0) {
            data.bytes.resize(qsizetype(size));
            value.WriteToBytes(reinterpret_cast<unsigned char*>(data.bytes.data()), bigEndian);
        }
        data.type = value.type == kFloat ? 13 : value.type == kDouble ? 14 : 1;
    }
    return data;
}

// printf's %g: six significant digits, plain or exponent, whichever is shorter.
QString ToleranceText(double tolerance)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g", tolerance);
    return QString::fromLatin1(text);
}

// Several members of one name form an array of structures; a single one stays a plain member.
int DuplicateIndex(size_t index, size_t count)
{
    return count > 1 ? int(index) : -1;
}

} // namespace

void RCompile::AllocateFindObject(_node* node)
{
    if (findObject)
        return;
    const RFindPassFactory factory = R_GetFindPassFactory();
    findObject = factory ? factory() : nullptr;
    if (!findObject)
        RuntimeError(node, "No find engine is available.");
}

int RCompile::CheckSearchMethod(int method, int typeCode)
{
    const bool text = typeCode == RVariant::kString || typeCode == RVariant::kUString || typeCode == RVariant::kWString;
    return text && method >= 0 && method <= 2 ? method : 0;
}

// FindAll and FindFirst share their nine arguments: data, match case, whole word, method, tolerance, direction,
// start, size, wildcard length. Leaves the find object loaded; the range in start and size is absolute.
void RCompile::StartFindArguments(_node* node, RList* args, Rint64* start, Rint64* size, int* down)
{
    CheckFile(node);
    AddDefault(args, 1, kInt, 1);
    AddDefault(args, 2, kInt, 0);
    AddDefault(args, 3, kInt, 0);
    AddDefaultDouble(args, 4, 0.0);
    AddDefault(args, 5, kInt, 1);
    AddDefault(args, 6, kInt64, 0);
    AddDefault(args, 7, kInt64, 0);
    AddDefault(args, 8, kInt, 24);
    const int types[] = {kAny, kInt, kInt, kInt, kDouble, kInt, kInt64, kInt64, kInt};
    CheckArguments(node, args, types, 9, -1, -1, -1, -1, -1, 0);
    const RVariant& value = *Argument(args, 0);
    RFindPass::Options options;
    options.matchCase = Argument(args, 1)->data.i;
    options.wholeWord = Argument(args, 2)->data.i;
    options.method = CheckSearchMethod(Argument(args, 3)->data.i, value.type);
    options.tolerance = ToleranceText(Argument(args, 4)->data.d);
    options.down = Argument(args, 5)->data.i == 1 ? 1 : 0;
    options.wildcardLength = Argument(args, 8)->data.i;
    *down = options.down;
    *start = Argument(args, 6)->data.q;
    *size = Argument(args, 7)->data.q;
    if (*size == 0)
        *size = targetFile->GetSize() - *start;
    AdjustStartSizeForOffset(*start, *size);
    AllocateFindObject(node);
    const int charSet = targetDocument ? targetDocument->GetCharSetID() : 1;
    findObject->StartFind(targetFile, options, SearchData(value, bigEndian), bigEndian, charSet, *start,
                          std::max<Rint64>(*size, 0));
}

RVariant RCompile::FindAll(_node* node, RList* args)
{
    Rint64 start = 0;
    Rint64 size = 0;
    int down = 1;
    StartFindArguments(node, args, &start, &size, &down);
    std::vector<RFindPass::Hit> hits;
    int found = -1;
    if (size > 0)
        found = findObject->FindAll(&hits);
    CheckProgress();
    RResultBuilder result(this, "TFindResults");
    RVariable* root = result.Root();
    result.AddInt(root, "count", int(hits.size()));
    if (found >= 0 && !hits.empty()) {
        const int count = int(hits.size());
        result.AddArray<Rint64>(root, "start", "int64", kInt64, count,
                                [&](int i) { return hits[size_t(i)].start - offsetStart; });
        result.AddArray<Rint64>(root, "size", "int64", kInt64, count, [&](int i) { return hits[size_t(i)].size; });
    }
    return result.Release();
}

RVariant RCompile::ReportMatch(int found, Rint64 position, Rint64 size)
{
    CheckProgress();
    if (found < 0)
        return RVariant(kInt64, found);
    if (found == kFoundWrapped)
        return RVariant(kInt64, -1);
    lastMatchStart = position;
    lastMatchSize = size;
    return RVariant(kInt64, position - offsetStart);
}

RVariant RCompile::FindFirst(_node* node, RList* args)
{
    Rint64 start = 0;
    Rint64 size = 0;
    int down = 1;
    StartFindArguments(node, args, &start, &size, &down);
    if (size <= 0)
        return RVariant(kInt64, -1);
    Rint64 position = down ? start : start + size - 1;
    Rint64 length = 0;
    const int found = findObject->FindNext(down, position, length);
    return ReportMatch(found, position, length);
}

RVariant RCompile::FindNext(_node* node, RList* args)
{
    CheckFile(node);
    AddDefault(args, 0, kInt, 1);
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    const int down = Argument(args, 0)->data.i == 1 ? 1 : 0;
    AllocateFindObject(node);
    findObject->EnsureSearchRangeValid();
    Rint64 position = lastMatchStart;
    Rint64 size = lastMatchSize;
    const int found = findObject->FindNext(down, position, size);
    return ReportMatch(found, position, size);
}

RVariant RCompile::ReplaceAll(_node* node, RList* args)
{
    CheckFile(node);
    // A template never rewrites its own data; scripts may.
    CheckWrite(node, targetDocument, 0, 0, 0);
    AddDefault(args, 2, kInt, 1);
    AddDefault(args, 3, kInt, 0);
    AddDefault(args, 4, kInt, 0);
    AddDefaultDouble(args, 5, 0.0);
    AddDefault(args, 6, kInt, 1);
    AddDefault(args, 7, kInt64, 0);
    AddDefault(args, 8, kInt64, 0);
    AddDefault(args, 9, kInt, 0);
    AddDefault(args, 10, kInt, 24);
    const int types[] = {kAny, kAny, kInt, kInt, kInt, kDouble, kInt, kInt64, kInt64, kInt, kInt};
    CheckArguments(node, args, types, 11, -1, -1, -1, -1, -1, 0);
    const RVariant& value = *Argument(args, 0);
    RFindPass::Options options;
    options.matchCase = Argument(args, 2)->data.i;
    options.wholeWord = Argument(args, 3)->data.i;
    options.method = CheckSearchMethod(Argument(args, 4)->data.i, value.type);
    options.tolerance = ToleranceText(Argument(args, 5)->data.d);
    options.down = Argument(args, 6)->data.i == 1 ? 1 : 0;
    options.padWithZeros = Argument(args, 9)->data.i;
    options.wildcardLength = Argument(args, 10)->data.i;
    Rint64 start = Argument(args, 7)->data.q;
    Rint64 size = Argument(args, 8)->data.q;
    if (size == 0)
        size = targetFile->GetSize() - start;
    AdjustStartSizeForOffset(start, size);
    AllocateFindObject(node);
    const int charSet = targetDocument ? targetDocument->GetCharSetID() : 1;
    findObject->StartReplace(targetFile, options, SearchData(value, bigEndian),
                             SearchData(*Argument(args, 1), bigEndian), bigEndian, charSet, start,
                             std::max<Rint64>(size, 0));
    const Rint64 replaced = size > 0 ? findObject->ReplaceAll(start) : -1;
    CheckProgress();
    return RVariant(kInt, int(std::clamp<Rint64>(replaced, INT_MIN, INT_MAX)));
}

RVariant RCompile::FindInFiles(_node* node, RList* args)
{
    // A template steered by its data must not read the user's files without the user's say.
    CheckRead(node, 1);
    AddDefault(args, 3, kInt, 1);
    AddDefault(args, 4, kInt, 0);
    AddDefault(args, 5, kInt, 1);
    AddDefault(args, 6, kInt, 0);
    AddDefault(args, 7, kInt, 0);
    AddDefaultDouble(args, 8, 0.0);
    AddDefault(args, 9, kInt, 24);
    AddDefault(args, 10, kInt, 1);
    const int types[] = {kAny, RVariant::kString, RVariant::kString, kInt, kInt, kInt, kInt, kInt, kDouble, kInt, kInt};
    CheckArguments(node, args, types, 11, -1, -1, -1, -1, -1, 0);
    const RVariant& value = *Argument(args, 0);
    RFindPass::Options options;
    options.subdirectories = Argument(args, 3)->data.i;
    options.allOpenFiles = Argument(args, 4)->data.i;
    options.matchCase = Argument(args, 5)->data.i;
    options.wholeWord = Argument(args, 6)->data.i;
    options.method = CheckSearchMethod(Argument(args, 7)->data.i, value.type);
    options.tolerance = ToleranceText(Argument(args, 8)->data.d);
    options.wildcardLength = Argument(args, 9)->data.i;
    options.symbolicLinks = Argument(args, 10)->data.i;
    const QString directory = QString::fromUtf8(TextBytes(*Argument(args, 1)));
    const QString masks = QString::fromUtf8(TextBytes(*Argument(args, 2)));
    AllocateFindObject(node);
    const int charSet = targetDocument ? targetDocument->GetCharSetID() : 1;
    findObject->StartFind(nullptr, options, SearchData(value, bigEndian), bigEndian, charSet, 0, 0);
    std::vector<RFindPass::FileHits> files;
    const int found = findObject->FindInFiles(directory, masks, &files);
    CheckProgress();

    RResultBuilder result(this, "TFindInFilesResults");
    RVariable* root = result.Root();
    if (found < 0)
        files.clear();
    result.AddInt(root, "count", int(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        const std::vector<RFindPass::Hit>& hits = files[i].hits;
        RVariable* file = result.AddStruct(root, "file", "TFindInFilesResults", DuplicateIndex(i, files.size()));
        const int count = int(hits.size());
        result.AddInt(file, "count", count);
        result.AddString(file, "filename", files[i].fileName);
        result.AddArray<Rint64>(file, "start", "int64", kInt64, count, [&](int h) { return hits[size_t(h)].start; });
        result.AddArray<Rint64>(file, "size", "int64", kInt64, count, [&](int h) { return hits[size_t(h)].size; });
    }
    return result.Release();
}

RVariant RCompile::FindStrings(_node* node, RList* args)
{
    CheckFile(node);
    if (args->GetCount() == 3)
        args->Add(new RVariant(MakeWString(QStringView())));
    AddDefault(args, 4, kInt64, 0);
    AddDefault(args, 5, kInt64, 0);
    AddDefault(args, 6, kInt, 0);
    const int types[] = {kInt, kInt, kInt, RVariant::kWString, kInt64, kInt64, kInt};
    CheckArguments(node, args, types, 7, -1, -1, -1, -1, -1, 0);
    const int minLength = Argument(args, 0)->data.i;
    const int type = Argument(args, 1)->data.i;
    const int flags = Argument(args, 2)->data.i;
    const QString custom = WideText(*Argument(args, 3));
    Rint64 start = Argument(args, 4)->data.q;
    Rint64 size = Argument(args, 5)->data.q;
    if (size == 0)
        size = targetFile->GetSize() - start;
    AdjustStartSizeForOffset(start, size);
    AllocateFindObject(node);
    const int charSet = targetDocument ? targetDocument->GetCharSetID() : 1;
    std::vector<std::vector<RFindPass::Hit>> records;
    if (size > 0)
        findObject->FindStrings(targetFile, start, size, type, flags, custom, minLength, Argument(args, 6)->data.i,
                                bigEndian, charSet, &records);
    CheckProgress();

    std::vector<RFindPass::Hit> hits;
    for (size_t r = 0; r < records.size(); ++r) {
        // With both kinds the first record holds the 8-bit strings and every later one the Unicode strings.
        const int kind = type == 2 ? (r == 0 ? 0 : 1) : type;
        for (RFindPass::Hit hit : records[r]) {
            hit.type = kind;
            hits.push_back(hit);
        }
    }
    RResultBuilder result(this, "TFindStringsResults");
    RVariable* root = result.Root();
    const int count = int(hits.size());
    result.AddInt(root, "count", count);
    if (!records.empty()) {
        result.AddArray<Rint64>(root, "start", "int64", kInt64, count,
                                [&](int i) { return hits[size_t(i)].start - offsetStart; });
        result.AddArray<Rint64>(root, "size", "int64", kInt64, count, [&](int i) { return hits[size_t(i)].size; });
        result.AddArray<unsigned char>(root, "type", "uchar", kUChar, count,
                                       [&](int i) { return hits[size_t(i)].type; });
    }
    return result.Release();
}

RVariant RCompile::FindFiles(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    QString directory = QString::fromUtf8(TextBytes(*Argument(args, 0)));
    const QString filter = QString::fromUtf8(TextBytes(*Argument(args, 1)));
    R_EnsureSlash(directory, true);
    RList kinds;
    const QStringList names = R_ScanDirectory(directory + u'*', 1, 0, &kinds);
    std::vector<QString> files;
    std::vector<QString> folders;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (kinds.Get(int(i)) != nullptr)
            folders.push_back(names[i]);
        else if (R_MatchMaskMultiple(filter, names[i], true, 1))
            files.push_back(names[i]);
    }
    RResultBuilder result(this, "TFileList");
    RVariable* root = result.Root();
    result.AddInt(root, "filecount", int(files.size()));
    result.AddInt(root, "dircount", int(folders.size()));
    // In listing order: the listing gives the files before the folders.
    for (size_t i = 0; i < files.size(); ++i) {
        RVariable* file = result.AddStruct(root, "file", "TFileList", DuplicateIndex(i, files.size()));
        result.AddString(file, "filename", files[i]);
    }
    for (size_t i = 0; i < folders.size(); ++i) {
        RVariable* folder = result.AddStruct(root, "dir", "TFileList", DuplicateIndex(i, folders.size()));
        result.AddString(folder, "dirname", folders[i]);
    }
    return result.Release();
}
