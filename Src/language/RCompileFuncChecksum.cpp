#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RChecksumPass.h"
#include "RCompile.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RList.h"
#include "RUtilCore.h"
#include "RVariable.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace rbuiltin;
using rbuiltinio::Argument;

namespace {

constexpr int kByteSum = 1;
constexpr int kCrc16 = 128;
constexpr int kCrcCcitt = 256;
constexpr int kCrc32 = 512;
// The longest digest (SHA-512) and then some.
constexpr int kMaxDigestBytes = 128;

void AddDefault(RList* args, int position, int type, long long value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(type, value));
}

// The byte-sum widths exist only here: each runs the byte sum and picks one of its four digests (64, 32, 16 and 8
// bits). Any other value, combined ones included, goes to the engine as it is and uses its first digest.
int TakeSumWidth(int* algorithm)
{
    switch (*algorithm) {
    case 0x100000: // 8 bits
        *algorithm = kByteSum;
        return 3;
    case 0x200000: // 16 bits
        *algorithm = kByteSum;
        return 2;
    case 0x400000: // 32 bits
        *algorithm = kByteSum;
        return 1;
    case 0x800000: // 64 bits
        *algorithm = kByteSum;
        return 0;
    default:
        return 0;
    }
}

int DigestBytes(const QByteArray& hex, unsigned char* bytes)
{
    // Two hex digits a byte: a text longer than the buffer holds no digest of ours.
    if (hex.size() > 2 * kMaxDigestBytes)
        return kMaxDigestBytes + 1;
    return R_HexToBinary(hex.constData(), bytes, int(hex.size()));
}

} // namespace

std::unique_ptr<RChecksumPass> RCompile::NewChecksumPass(_node* node)
{
    const RChecksumPassFactory factory = R_GetChecksumPassFactory();
    std::unique_ptr<RChecksumPass> pass = factory ? factory() : nullptr;
    if (!pass)
        RuntimeError(node, "No checksum engine is available.");
    return pass;
}

void RCompile::ApplyCustomCRCPolynomial(RChecksumPass* checksum, int algorithm, Rint64 polynomial, Rint64 initialValue)
{
    if (polynomial == -1 && initialValue == -1)
        return;
    const bool defaultPolynomial = polynomial == -1;
    const bool defaultInitial = initialValue == -1;
    switch (algorithm) {
    case kCrc16:
        checksum->SetupCRC16(1, defaultInitial ? 0 : quint16(initialValue),
                             defaultPolynomial ? 0xA001 : quint16(polynomial));
        break;
    case kCrcCcitt:
        checksum->SetupCRC16CCITT(1, defaultInitial ? 0xFFFF : quint16(initialValue),
                                  defaultPolynomial ? 0x1021 : quint16(polynomial));
        break;
    case kCrc32:
        checksum->SetupCRC32(1, defaultInitial ? 0xFFFFFFFFu : quint32(initialValue),
                             defaultPolynomial ? 0xEDB88320u : quint32(polynomial));
        break;
    default:
        break;
    }
}

int RCompile::DoChecksum(_node* node, int algorithm, RFile* file, Rint64 start, Rint64 size, const RVariant* buffer,
                         int byteOrder, const QString& ranges, RVariable* result, int bytes, Rint64 polynomial,
                         Rint64 initialValue)
{
    const int digest = TakeSumWidth(&algorithm);
    std::unique_ptr<RFile> bufferFile;
    if (buffer) {
        // Never past the buffer: a larger size counts the buffer's bytes, a size of 0 or less none.
        const Rint64 count = std::clamp<Rint64>(size, 0, std::max(buffer->length, 0));
        bufferFile.reset(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        if (count > 0 &&
            bufferFile->InsertBytes(0, count, static_cast<const unsigned char*>(buffer->data.p), 0, -1) != count)
            return -1;
        file = bufferFile.get();
        start = 0;
        size = count;
    }
    std::unique_ptr<RChecksumPass> pass = NewChecksumPass(node);
    ApplyCustomCRCPolynomial(pass.get(), algorithm, polynomial, initialValue);
    const int processed = pass->ProcessFile(quint32(algorithm), file, start, size, byteOrder, ranges, 0);
    CheckProgress();
    if (processed < 0)
        return processed;
    if (pass->GetNumResults() == 0)
        return -1;

    const QByteArray hex = pass->GetResultHex(0, digest);
    RVariant* value = result->value;
    int answer = 0;
    if (bytes) {
        unsigned char digestBytes[kMaxDigestBytes] = {};
        const int count = DigestBytes(hex, digestBytes);
        if (count > kMaxDigestBytes || value->length < count)
            RuntimeError(node, "Overflow in converting checksum result.");
        if (count > 0)
            std::memcpy(value->data.p, digestBytes, size_t(count));
        answer = count;
    } else {
        const int length = int(hex.size());
        if (value->length < length + 1) {
            RVariant grown;
            grown.InitArray(RVariant::kString, length + 1);
            *value = std::move(grown);
        }
        std::memcpy(value->data.p, hex.constData(), size_t(length));
        static_cast<char*>(value->data.p)[length] = 0;
        answer = length + 1;
    }
    value->ForgetTextEnd();
    StoreTextVariable(node, result, 0, 0);
    return answer;
}

RVariant RCompile::Checksum(_node* node, RList* args)
{
    CheckFile(node);
    AddDefault(args, 1, kInt64, 0);
    AddDefault(args, 2, kInt64, 0);
    AddDefault(args, 3, kInt64, -1);
    AddDefault(args, 4, kInt64, -1);
    CheckArguments(node, args, nullptr, 5, kInt, kInt64, kInt64, kInt64, kInt64, 0);
    Rint64 start = Argument(args, 1)->data.q;
    Rint64 size = ChecksumSize(start, Argument(args, 2)->data.q);
    int algorithm = Argument(args, 0)->data.i;
    const int digest = TakeSumWidth(&algorithm);
    std::unique_ptr<RChecksumPass> pass = NewChecksumPass(node);
    ApplyCustomCRCPolynomial(pass.get(), algorithm, Argument(args, 3)->data.q, Argument(args, 4)->data.q);
    const int processed = pass->ProcessFile(quint32(algorithm), targetFile, start, size, bigEndian, QString(), 1);
    CheckProgress();
    if (processed < 0)
        return RVariant(kInt64, processed);
    if (pass->GetNumResults() == 0)
        return RVariant(kInt64, -1);
    unsigned char digestBytes[kMaxDigestBytes] = {};
    const int count = DigestBytes(pass->GetResultHex(0, digest), digestBytes);
    if (count > 8)
        RuntimeError(node, "Overflow in converting checksum result. Use alternate checksum functions.");
    Ruint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | digestBytes[i];
    return RVariant(kInt64, static_cast<long long>(value));
}

Rint64 RCompile::ChecksumSize(Rint64& start, Rint64 size) const
{
    // A size of 0 means the rest of the file; the range then ends at the data end at the latest.
    if (size == 0)
        size = targetFile->GetSize() - start;
    AdjustStartSizeForOffset(start, size);
    return size;
}

RVariant RCompile::ChecksumAlgorithmInto(_node* node, RList* args, int bytes)
{
    CheckFile(node);
    AddDefault(args, 2, kInt64, 0);
    AddDefault(args, 3, kInt64, 0);
    if (args->GetCount() == 4)
        args->Add(new RVariant(MakeString("", 0)));
    AddDefault(args, 5, kInt64, -1);
    AddDefault(args, 6, kInt64, -1);
    const int resultType = kArgVariable | (bytes ? RVariant::kUString : RVariant::kString);
    const int types[] = {kInt, resultType, kInt64, kInt64, RVariant::kString, kInt64, kInt64};
    CheckArguments(node, args, types, 7, -1, -1, -1, -1, -1, 0);
    Rint64 start = Argument(args, 2)->data.q;
    const Rint64 size = ChecksumSize(start, Argument(args, 3)->data.q);
    const QString ranges = QString::fromUtf8(TextBytes(*Argument(args, 4)));
    const int answer =
        DoChecksum(node, Argument(args, 0)->data.i, targetFile, start, size, nullptr, bigEndian, ranges,
                   Argument(args, 1)->data.var, bytes, Argument(args, 5)->data.q, Argument(args, 6)->data.q);
    return RVariant(kInt, answer);
}

RVariant RCompile::ChecksumArrayInto(_node* node, RList* args, int bytes)
{
    CheckFile(node);
    if (args->GetCount() == 4)
        args->Add(new RVariant(MakeString("", 0)));
    AddDefault(args, 5, kInt64, -1);
    AddDefault(args, 6, kInt64, -1);
    const int resultType = kArgVariable | (bytes ? RVariant::kUString : RVariant::kString);
    const int types[] = {kInt, resultType, RVariant::kString, kInt64, RVariant::kString, kInt64, kInt64};
    CheckArguments(node, args, types, 7, -1, -1, -1, -1, -1, 0);
    const QString ranges = QString::fromUtf8(TextBytes(*Argument(args, 4)));
    const int answer =
        DoChecksum(node, Argument(args, 0)->data.i, nullptr, 0, Argument(args, 3)->data.q, Argument(args, 2), bigEndian,
                   ranges, Argument(args, 1)->data.var, bytes, Argument(args, 5)->data.q, Argument(args, 6)->data.q);
    return RVariant(kInt, answer);
}

// clang-format off
RVariant RCompile::ChecksumAlgStr(_node* node, RList* args) { return ChecksumAlgorithmInto(node, args, 0); }
RVariant RCompile::ChecksumAlgBytes(_node* node, RList* args) { return ChecksumAlgorithmInto(node, args, 1); }
RVariant RCompile::ChecksumAlgArrayStr(_node* node, RList* args) { return ChecksumArrayInto(node, args, 0); }
RVariant RCompile::ChecksumAlgArrayBytes(_node* node, RList* args) { return ChecksumArrayInto(node, args, 1); }
// clang-format on
