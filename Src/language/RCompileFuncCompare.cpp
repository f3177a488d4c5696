#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RComparePass.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RQuickList.h"
#include "RVariable.h"

#include <algorithm>
#include <memory>

using namespace rbuiltin;
using rbuiltinio::Argument;

namespace {

constexpr int kCompareArguments = 11;
constexpr long long kCompareDefaults[] = {0, 0, 0, 0, 1, 10000, 8, 512};

} // namespace

RVariant RCompile::Compare(_node* node, RList* args)
{
    CheckFile(node);
    // Arguments 4 to 11 have defaults: start A, size A, start B, size B, match case, look-ahead, minimum match
    // length, quick match length.
    for (int i = args->GetCount(); i >= 3 && i < kCompareArguments; ++i)
        args->Add(new RVariant(i == 7 ? kInt : kInt64, kCompareDefaults[i - 3]));
    const int types[kCompareArguments] = {kInt,   kInt, kInt,   kInt64, kInt64, kInt64,
                                          kInt64, kInt, kInt64, kInt64, kInt64};
    CheckArguments(node, args, types, kCompareArguments, -1, -1, -1, -1, -1, 0);

    RDocumentLink* sides[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
        const int index = Argument(args, 1 + side)->data.i;
        if (index < 0 || index >= int(documents.size()) || !documents[size_t(index)])
            RuntimeError(node, "Invalid file number %d.", side + 1);
        sides[side] = documents[size_t(index)];
    }
    RFile* files[2] = {sides[0]->GetFile(), sides[1]->GetFile()};
    Rint64 starts[2] = {Argument(args, 3)->data.q, Argument(args, 5)->data.q};
    Rint64 sizes[2] = {Argument(args, 4)->data.q, Argument(args, 6)->data.q};
    // Absolute positions: the start offset does not apply here. A size of 0 runs to the end of the file.
    for (int side = 0; side < 2; ++side)
        if (sizes[side] == 0)
            sizes[side] = files[side]->GetSize() - starts[side];

    const int typeId = std::max(FindType("TCompareResults", 1), 0);
    auto results = std::make_unique<RVariable>();
    results->name = "___";
    results->typeId = static_cast<unsigned short>(typeId);
    results->flags = FLAG_LOCAL | FLAG_STRUCT | FLAG_TEMPORARY;
    results->children = new RQuickList();
    auto addMember = [this](RVariable* parent, const char* name, const char* type, RVariant* value) {
        auto* member = new RVariable();
        member->name = name;
        member->typeId = static_cast<unsigned short>(std::max(FindType(type, 1), 0));
        member->flags = FLAG_LOCAL;
        member->value = value;
        member->parent = parent;
        parent->children->Add(member->name.c_str(), member, false);
        return member;
    };
    RVariable* count = addMember(results.get(), "count", "int", new RVariant(kInt, 0));

    const RComparePassFactory factory = R_GetComparePassFactory();
    std::unique_ptr<RComparePass> comparison = factory ? factory() : nullptr;
    if (!comparison)
        RuntimeError(node, "No comparison engine is available.");
    const int result =
        comparison->CompareFiles(Argument(args, 0)->data.i, files[0], files[1], starts[0], sizes[0], starts[1],
                                 sizes[1], Argument(args, 8)->data.q, Argument(args, 9)->data.q,
                                 Argument(args, 10)->data.q, Argument(args, 7)->data.i == 0 ? 1 : 0, 0);
    CheckProgress();
    // A failed comparison is no error of the script: it reads a count of 0.
    if (result >= 0) {
        const int records = comparison->GetNumRecords();
        count->value->data.i = records;
        for (int i = 0; i < records; ++i) {
            int kind = 0;
            Rint64 values[4] = {0, 0, 0, 0};
            comparison->GetRecord(i, &kind, &values[0], &values[1], &values[2], &values[3]);
            RVariable* record = addMember(results.get(), "record", "TCompareResults", nullptr);
            record->flags = FLAG_LOCAL | FLAG_STRUCT;
            record->duplicate = i;
            record->children = new RQuickList();
            addMember(record, "type", "int", new RVariant(kInt, kind));
            addMember(record, "startA", "int64", new RVariant(kInt64, values[0]));
            addMember(record, "sizeA", "int64", new RVariant(kInt64, values[1]));
            addMember(record, "startB", "int64", new RVariant(kInt64, values[2]));
            addMember(record, "sizeB", "int64", new RVariant(kInt64, values[3]));
        }
    }
    return RVariant(RVariant::kReference, results.release(), 0);
}
