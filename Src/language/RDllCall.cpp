#include "RDllCall.h"

#include "RTypeNames.h"

#include <bit>
#include <cstring>
#include <ffi.h>
#include <vector>

static_assert(std::endian::native == std::endian::little, "argument words hold their value in their low bytes");
static_assert(sizeof(ffi_arg) <= sizeof(Ruint64), "integer results are widened to ffi_arg");

namespace {

ffi_type* FfiType(int kind)
{
    switch (kind) {
    case kTypeSignedByte:
        return &ffi_type_sint8;
    case kTypeUnsignedByte:
        return &ffi_type_uint8;
    case kTypeSignedShort:
        return &ffi_type_sint16;
    case kTypeUnsignedShort:
        return &ffi_type_uint16;
    case kTypeSignedInt:
        return &ffi_type_sint32;
    case kTypeUnsignedInt:
        return &ffi_type_uint32;
    case kTypeSignedInt64:
        return &ffi_type_sint64;
    case kTypeUnsignedInt64:
        return &ffi_type_uint64;
    case kTypeFloat:
        return &ffi_type_float;
    case kTypeDouble:
        return &ffi_type_double;
    case kDllPointer:
        return &ffi_type_pointer;
    case kDllVoid:
        return &ffi_type_void;
    default:
        return nullptr;
    }
}

} // namespace

int R_CallWin64DLLProc(void* address, int count, const int* kinds, const Ruint64* words, int resultKind,
                       Ruint64* intResult, double* floatResult)
{
    *intResult = 0;
    *floatResult = 0;
    if (!address || count < 0)
        return -1;
    std::vector<ffi_type*> types(size_t(count) + 1);
    std::vector<Ruint64> argWords(words, words + count);
    std::vector<void*> values(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        types[size_t(i)] = kinds[i] == kDllVoid ? nullptr : FfiType(kinds[i]);
        if (!types[size_t(i)])
            return -1;
        values[size_t(i)] = &argWords[size_t(i)];
    }
    ffi_type* returnType = FfiType(resultKind);
    if (!returnType)
        return -1;
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, unsigned(count), returnType, types.data()) != FFI_OK)
        return -1;

    // libffi widens integer results to a whole ffi_arg; a double needs eight bytes.
    alignas(16) unsigned char returned[16] = {};
    ffi_call(&cif, FFI_FN(address), returned, values.data());

    switch (resultKind) {
    case kDllVoid:
        break;
    case kTypeFloat: {
        float value;
        std::memcpy(&value, returned, sizeof value);
        *floatResult = value;
        break;
    }
    case kTypeDouble:
        std::memcpy(floatResult, returned, sizeof(double));
        break;
    case kDllPointer: {
        void* pointer;
        std::memcpy(&pointer, returned, sizeof pointer);
        *intResult = Ruint64(reinterpret_cast<std::uintptr_t>(pointer));
        break;
    }
    case kTypeSignedInt64:
    case kTypeUnsignedInt64:
        std::memcpy(intResult, returned, sizeof(Ruint64));
        break;
    default: {
        ffi_arg value;
        std::memcpy(&value, returned, sizeof value);
        // Signed kinds come back sign-extended in ffi_arg's bits.
        *intResult = Ruint64(value);
        break;
    }
    }
    return 0;
}
