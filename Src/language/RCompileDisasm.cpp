#include "RCompile.h"
#include "RFile.h"
#include "RTypeNames.h"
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

} // namespace

int RCompile::DisasmModeOf(const RVariable* variable) const
{
    return variable && DisasmModeIsValid(variable->disasmMode) ? variable->disasmMode : disasmMode;
}

int RCompile::DisasmInstructionLength(Rint64 position, const RVariable* variable, int mode, RFile* file)
{
    RDisasmProvider* provider = DisassemblerOf(this, variable);
    if (!file)
        file = targetFile;
    if (!file || position < 0)
        return 0;
    const Rint64 end = file == targetFile ? GetEndOfFile() : file->GetSize();
    const Rint64 available = std::min<Rint64>(RDisasmProvider::kMaxInstructionBytes, end - position);
    if (available <= 0)
        return 0;
    unsigned char bytes[RDisasmProvider::kMaxInstructionBytes];
    const Rint64 got = file->ReadBytes(position, available, bytes, 1);
    if (got <= 0)
        return 0;
    return provider->InstructionLength(bytes, int(got), mode, ByteOrderOf(this, variable));
}

int RCompile::DisasmCalculateOpcodeArray(RVariable* variable, Rint64 start, Rint64 size, RFile* file)
{
    RDisasmProvider* provider = DisassemblerOf(this, variable);
    if (!file)
        file = targetFile;
    const int mode = DisasmModeOf(variable);
    const int big = ByteOrderOf(this, variable);
    constexpr int kMax = RDisasmProvider::kMaxInstructionBytes;

    // Instructions are decoded from a window over the array's bytes, refilled when fewer than one instruction's
    // worth is left; nothing past the array is shown to the disassembler, so every instruction ends inside it.
    std::vector<int> ends;
    unsigned char buffer[4096];
    Rint64 bufferStart = 0;
    Rint64 bufferLength = 0;
    Rint64 offset = 0;
    while (offset < size) {
        const Rint64 bufferEnd = bufferStart + bufferLength;
        if (offset + kMax > bufferEnd && bufferEnd < size) {
            const Rint64 want = std::min<Rint64>(Rint64(sizeof buffer), size - offset);
            const Rint64 got = file ? file->ReadBytes(start + offset, want, buffer, 1) : 0;
            bufferStart = offset;
            bufferLength = got > 0 ? got : 0;
        }
        const int available = int(std::clamp<Rint64>(bufferStart + bufferLength - offset, 0, kMax));
        int length =
            available > 0 ? provider->InstructionLength(buffer + (offset - bufferStart), available, mode, big) : 0;
        if (length <= 0)
            length = 1;
        else if (length > available)
            length = available;
        offset += length;
        ends.push_back(int(offset));
    }

    if (!variable->value)
        variable->value = new RVariant;
    variable->value->InitArray(RVariant::kOpcodeArray, int(ends.size()), 1);
    if (!ends.empty())
        std::memcpy(variable->value->data.p, ends.data(), ends.size() * sizeof(int));
    return int(ends.size());
}

void RCompile::LocateInstruction(_node* node, RVariable* array, int index, RVariable* element)
{
    if (!array->value || array->value->type != RVariant::kOpcodeArray || array->value->length == 0)
        ReadStructureVariable(node, array, 0);
    const RVariant* table = array->value;
    if (!table || index >= table->length)
        RuntimeError(node, "%s", "Array index out of bounds. Call DisasmNumOps for size.");
    const int* ends = static_cast<const int*>(table->data.p);
    const int begin = index > 0 ? ends[index - 1] : 0;
    element->start = array->start + begin;
    element->size = ends[index] - begin;
}
