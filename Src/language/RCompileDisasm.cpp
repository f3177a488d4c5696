#include "RBuiltinIO.h"
#include "RBuiltinText.h"
#include "RCompile.h"
#include "RFile.h"
#include "RNode.h"
#include "RProgress.h"
#include "RTypeNames.h"
#include "RUtilCore.h"
#include "RVariable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int ByteOrderOf(const RCompile* compile, const RVariable* variable)
{
    return variable ? int((variable->flags & FLAG_BIG_ENDIAN) != 0) : compile->bigEndian;
}

// The compile's own disassembler, made again when another factory was installed since.
RDisasmProvider* DisassemblerOf(RCompile* compile, const RVariable* variable)
{
    const RDisasmProviderFactory factory = R_GetDisasmProviderFactory();
    if (!compile->disassembler || compile->disassemblerFactory != factory) {
        compile->disassembler = factory ? factory() : nullptr;
        compile->disassemblerFactory = factory;
    }
    if (!compile->disassembler)
        compile->RuntimeError(variable ? variable->declaration : nullptr, "%s",
                              "No disassembler is available to measure opcodes.");
    return compile->disassembler.get();
}

constexpr int kTableChunk = 4096;

} // namespace

int RCompile::DisasmModeOf(const RVariable* variable) const
{
    return variable && DisasmModeIsValid(variable->Attributes().disasmMode) ? variable->Attributes().disasmMode
                                                                            : disasmMode;
}

int RCompile::DisasmInstructionLength(Rint64 position, const RVariable* variable, int mode, int allowZero, RFile* file)
{
    RDisasmProvider* provider = DisassemblerOf(this, variable);
    const int none = allowZero ? 0 : 1;
    if (!file)
        file = targetFile;
    if (!file || position < 0)
        return none;
    const Rint64 end = file == targetFile ? GetEndOfFile() : file->GetSize();
    const Rint64 available = std::min<Rint64>(RDisasmProvider::kMaxInstructionBytes, end - position);
    if (available <= 0)
        return none;
    unsigned char bytes[RDisasmProvider::kMaxInstructionBytes];
    const Rint64 got = file->ReadBytes(position, available, bytes, 1);
    if (got <= 0)
        return none;
    const int length = provider->InstructionLength(bytes, int(got), mode, ByteOrderOf(this, variable));
    return length > 0 ? length : none;
}

int RCompile::DisasmCalculateOpcodeArray(RVariable* variable, Rint64 start, Rint64 size, int showProgress, RFile* file)
{
    if (variable->value && variable->value->type == RVariant::kOpcodeArray && variable->value->length > 0)
        return variable->value->length;
    RDisasmProvider* provider = DisassemblerOf(this, variable);
    if (!file)
        file = targetFile;
    const int mode = DisasmModeOf(variable);
    const int big = ByteOrderOf(this, variable);
    constexpr int kMax = RDisasmProvider::kMaxInstructionBytes;

    RProgress* progress = nullptr;
    if (showProgress && size > 0) {
        RProgress* own = RProgress::FindProgress();
        if (own && own->mainThread && R_InMainThread())
            progress = RProgress::StartProgress(size);
    }

    // Each chunk starts at an instruction boundary and also holds up to one instruction's worth past the array,
    // so that the disassembler sees a crossing instruction whole and it can be dropped rather than cut short.
    const Rint64 fileEnd = file ? (file == targetFile ? GetEndOfFile() : file->GetSize()) : 0;
    const Rint64 readableEnd = std::min(fileEnd, start + size + kMax - 1);
    std::vector<quint32> ends;
    unsigned char chunk[kTableChunk];
    Rint64 offset = 0;
    bool cancelled = false;
    bool done = false;
    while (!done && offset < size && Rint64(ends.size()) < kMaxOpcodeEntries) {
        const Rint64 want = std::clamp<Rint64>(readableEnd - (start + offset), 0, kTableChunk);
        const Rint64 got = want > 0 && file ? std::max<Rint64>(file->ReadBytes(start + offset, want, chunk, 1), 0) : 0;
        const bool lastChunk = start + offset + got >= readableEnd;
        Rint64 at = 0;
        while (offset + at < size) {
            const Rint64 left = got - at;
            // Mid-file, a chunk stops short of its end so that no instruction is measured from a partial view.
            if (!lastChunk && left < kMax && at > 0)
                break;
            const int shown = int(std::clamp<Rint64>(left, 0, kMax));
            int length = shown > 0 ? provider->InstructionLength(chunk + at, shown, mode, big) : 0;
            if (length <= 0)
                length = 1;
            if (offset + at + length > size) {
                done = true;
                break;
            }
            at += length;
            ends.push_back(quint32(offset + at));
            if (Rint64(ends.size()) >= kMaxOpcodeEntries)
                break;
        }
        offset += at;
        if (progress) {
            progress->UpdateProgress(at);
            if (progress->ProgressCancelled()) {
                cancelled = true;
                break;
            }
        }
    }
    if (progress)
        progress->PopProgress();

    if (cancelled && ends.empty())
        return 0;
    if (!variable->value)
        variable->value = new RVariant;
    variable->value->InitArray(RVariant::kOpcodeArray, int(ends.size()), 1);
    if (!ends.empty())
        std::memcpy(variable->value->data.p, ends.data(), ends.size() * sizeof(quint32));
    return int(ends.size());
}

int RCompile::DisasmFindIndex(Rint64 offset, const quint32* table, int count)
{
    if (!table || count <= 0)
        return -1;
    if (offset < 0)
        return 0;
    // An offset equal to an end offset is the first byte of the next instruction.
    const quint32* first = std::upper_bound(table, table + count, Ruint64(offset),
                                            [](Ruint64 value, quint32 entry) { return value < entry; });
    return int(std::min<std::ptrdiff_t>(first - table, count - 1));
}

QString RCompile::DisasmInstructionText(Rint64 position, Rint64 size, const RVariable* variable, RFile* file)
{
    if (!file)
        file = targetFile;
    if (!file || position < 0 || size <= 0 || !R_GetDisasmProviderFactory())
        return QString();
    RDisasmProvider* provider = nullptr;
    try {
        provider = DisassemblerOf(this, variable);
    } catch (...) {
        // A factory that makes nothing: the cell stays empty.
        return QString();
    }
    unsigned char bytes[RDisasmProvider::kMaxInstructionBytes];
    const Rint64 want = std::min<Rint64>(size, RDisasmProvider::kMaxInstructionBytes);
    const Rint64 got = file->ReadBytes(position, want, bytes, 1);
    if (got <= 0)
        return QString();
    return provider->InstructionText(bytes, int(got), Ruint64(position), DisasmModeOf(variable),
                                     ByteOrderOf(this, variable));
}

void RCompile::LocateInstruction(_node* node, RVariable* array, int index, RVariable* element)
{
    if (!array->value || array->value->type != RVariant::kOpcodeArray || array->value->length == 0)
        ReadStructureVariable(node, array, 0);
    const RVariant* table = array->value;
    if (!table || index >= table->length)
        RuntimeError(node, "%s", "Array index out of bounds. Call DisasmNumOps for size.");
    const auto* ends = static_cast<const quint32*>(table->data.p);
    const Rint64 begin = index > 0 ? ends[index - 1] : 0;
    element->start = array->start + begin;
    element->size = Rint64(ends[index]) - begin;
}

// ---- Built-ins ----

namespace {

using rbuiltin::kInt;
using rbuiltin::kInt64;
using rbuiltin::MakeString;

constexpr char kNoMode[] = "No disasm mode set. Use DisasmSetMode.";

} // namespace

RVariable* RCompile::OpcodeArgument(_node* node, RList* args, bool array)
{
    CheckArguments(node, args, nullptr, 1, -1, -1, -1, -1, -1, 1);
    RVariable* variable = rbuiltinio::Argument(args, 0)->data.var;
    if (GetVariableValueType(variable) != kTypeOpcode || (variable->count >= 0) != array)
        RuntimeError(node, "For function '%s', argument 1 was an incompatible type.", R_NodeName(node));
    return variable;
}

int RCompile::ReadInstructionWindow(Rint64 absolute, unsigned char* bytes)
{
    const Rint64 available = std::min<Rint64>(RDisasmProvider::kMaxInstructionBytes, GetEndOfFile() - absolute);
    if (absolute < 0 || available <= 0)
        return 0;
    return int(std::max<Rint64>(ReadTarget(absolute, available, bytes), 0));
}

RVariant RCompile::DisasmSetMode(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    disasmMode = rbuiltinio::Argument(args, 0)->data.i;
    return RVariant(kInt, 0);
}

RVariant RCompile::DisasmGetMode(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, disasmMode);
}

RVariant RCompile::DisasmOpSizeFromFile(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    if (!DisasmModeIsValid(disasmMode))
        RuntimeError(node, "%s", kNoMode);
    RDisasmProvider* provider = DisassemblerOf(this, nullptr);
    unsigned char bytes[RDisasmProvider::kMaxInstructionBytes];
    const int got = ReadInstructionWindow(offsetStart + rbuiltinio::Argument(args, 0)->data.q, bytes);
    if (got <= 0)
        return RVariant(kInt, 0);
    return RVariant(kInt, provider->InstructionLength(bytes, got, disasmMode, bigEndian));
}

RVariant RCompile::DisasmOpStringFromFile(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    const Rint64 position = rbuiltinio::Argument(args, 0)->data.q;
    if (!DisasmModeIsValid(disasmMode))
        RuntimeError(node, "%s", kNoMode);
    unsigned char bytes[RDisasmProvider::kMaxInstructionBytes];
    const int got = ReadInstructionWindow(offsetStart + position, bytes);
    if (got <= 0)
        return MakeString(QByteArray());
    RDisasmProvider* provider = DisassemblerOf(this, nullptr);
    const QString text =
        provider->InstructionText(bytes, got, Ruint64(LocalToVirtualAddress(position)), disasmMode, bigEndian);
    return MakeString(text.toUtf8());
}

RVariant RCompile::DisasmOpString(_node* node, RList* args)
{
    CheckFile(node);
    const RVariable* variable = OpcodeArgument(node, args, false);
    if (variable->size > RDisasmProvider::kMaxInstructionBytes || variable->size <= 0)
        return MakeString(QByteArray());
    RDisasmProvider* provider = DisassemblerOf(this, variable);
    unsigned char bytes[RDisasmProvider::kMaxInstructionBytes];
    const Rint64 got = ReadTarget(variable->start, variable->size, bytes);
    if (got <= 0)
        return MakeString(QByteArray());
    const Rint64 local = variable->start - offsetStart;
    const QString text = provider->InstructionText(bytes, int(got), Ruint64(LocalToVirtualAddress(local)),
                                                   DisasmModeOf(variable), ByteOrderOf(this, variable));
    return MakeString(text.toUtf8());
}

RVariant RCompile::DisasmNumOps(_node* node, RList* args)
{
    RVariable* array = OpcodeArgument(node, args, true);
    if (!array->value || array->value->type != RVariant::kOpcodeArray || array->value->length == 0)
        ReadStructureVariable(node, array, 0);
    const RVariant* table = array->value;
    return RVariant(kInt, table && table->type == RVariant::kOpcodeArray ? table->length : 0);
}
