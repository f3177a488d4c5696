#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RHistogramPass.h"
#include "RList.h"
#include "RVariable.h"

#include <algorithm>
#include <memory>

using namespace rbuiltin;
using rbuiltinio::Argument;

namespace {

constexpr int kByteValues = 256;

} // namespace

RVariant RCompile::Histogram(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 3, kInt64, kInt64, kArgVariable | (RVariant::kArray + kInt64), -1, -1, 0);
    Rint64 start = Argument(args, 0)->data.q;
    Rint64 size = Argument(args, 1)->data.q;
    AdjustStartSizeForOffset(start, size);
    RVariable* variable = Argument(args, 2)->data.var;
    RVariant* array = variable->value;
    if (array->length < kByteValues)
        RuntimeError(node, "Array not big enough to hold histogram.");

    const RHistogramPassFactory factory = R_GetHistogramPassFactory();
    std::unique_ptr<RHistogramPass> pass = factory ? factory() : nullptr;
    if (!pass)
        RuntimeError(node, "No histogram engine is available.");
    Rint64 counts[kByteValues] = {};
    const int charSet = targetDocument ? targetDocument->GetCharSetID() : 1;
    const Rint64 counted = pass->CountByteValues(targetFile, start, size, charSet, counts);
    CheckProgress();
    Rint64 result = -1;
    if (counted >= 0) {
        std::copy(counts, counts + kByteValues, static_cast<Rint64*>(array->data.p));
        result = counted;
    }
    UpdateVariable(node, variable, 0);
    return RVariant(kInt64, result);
}
