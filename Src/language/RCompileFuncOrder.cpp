#include "RCompile.h"
#include "RList.h"

namespace {

constexpr int kInt = 4;

} // namespace

RVariant RCompile::NoArguments(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, 0);
}

int RCompile::CheckIntArgument(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    return static_cast<const RVariant*>(args->Get(0))->data.i;
}

RVariant RCompile::BigEndian(_node* node, RList* args)
{
    NoArguments(node, args);
    bigEndian = 1;
    EndBitfieldRun();
    return RVariant(kInt, 0);
}

RVariant RCompile::LittleEndian(_node* node, RList* args)
{
    NoArguments(node, args);
    bigEndian = 0;
    EndBitfieldRun();
    return RVariant(kInt, 0);
}

RVariant RCompile::IsBigEndian(_node* node, RList* args)
{
    NoArguments(node, args);
    return RVariant(kInt, bigEndian ? 1 : 0);
}

RVariant RCompile::IsLittleEndian(_node* node, RList* args)
{
    NoArguments(node, args);
    return RVariant(kInt, bigEndian ? 0 : 1);
}

RVariant RCompile::BitfieldLeftToRight(_node* node, RList* args)
{
    NoArguments(node, args);
    (bigEndian ? bitfieldRightToLeftBig : bitfieldRightToLeftLittle) = 0;
    return RVariant(kInt, 0);
}

RVariant RCompile::BitfieldRightToLeft(_node* node, RList* args)
{
    NoArguments(node, args);
    (bigEndian ? bitfieldRightToLeftBig : bitfieldRightToLeftLittle) = 1;
    return RVariant(kInt, 0);
}

RVariant RCompile::IsBitfieldLeftToRight(_node* node, RList* args)
{
    NoArguments(node, args);
    return RVariant(kInt, (bigEndian ? bitfieldRightToLeftBig : bitfieldRightToLeftLittle) ? 0 : 1);
}

RVariant RCompile::BitfieldEnablePadding(_node* node, RList* args)
{
    NoArguments(node, args);
    bitfieldPadding = 1;
    return RVariant(kInt, 0);
}

RVariant RCompile::BitfieldDisablePadding(_node* node, RList* args)
{
    NoArguments(node, args);
    bitfieldPadding = 0;
    return RVariant(kInt, 0);
}

RVariant RCompile::IsBitfieldPaddingEnabled(_node* node, RList* args)
{
    NoArguments(node, args);
    return RVariant(kInt, bitfieldPadding);
}

RVariant RCompile::BitfieldSetAutoCheckBox(_node* node, RList* args)
{
    bitfieldCheckBoxes = CheckIntArgument(node, args);
    return RVariant(kInt, 0);
}

RVariant RCompile::BitfieldGetAutoCheckBox(_node* node, RList* args)
{
    CheckFile(node);
    NoArguments(node, args);
    return RVariant(kInt, bitfieldCheckBoxes);
}

RVariant RCompile::BitfieldGetCurrentShift(_node* node, RList* args)
{
    CheckFile(node);
    NoArguments(node, args);
    return RVariant(kInt, bitfieldBits);
}

RVariant RCompile::SetDisplayFormatTo(_node* node, RList* args, int format)
{
    NoArguments(node, args);
    displayFormat = format;
    return RVariant(kInt, 0);
}

// clang-format off
RVariant RCompile::DisplayFormatDecimal(_node* node, RList* args) { return SetDisplayFormatTo(node, args, 1); }
RVariant RCompile::DisplayFormatHex(_node* node, RList* args) { return SetDisplayFormatTo(node, args, 2); }
RVariant RCompile::DisplayFormatOctal(_node* node, RList* args) { return SetDisplayFormatTo(node, args, 3); }
RVariant RCompile::DisplayFormatBinary(_node* node, RList* args) { return SetDisplayFormatTo(node, args, 4); }
RVariant RCompile::DisplayFormatDecimalHex(_node* node, RList* args) { return SetDisplayFormatTo(node, args, 6); }
// clang-format on

RVariant RCompile::SetDisplayFormat(_node* node, RList* args)
{
    const int format = CheckIntArgument(node, args);
    CheckTemplate(node);
    if ((format >= 1 && format <= 4) || format == 6)
        displayFormat = format;
    return RVariant(kInt, 0);
}

RVariant RCompile::GetDisplayFormat(_node* node, RList* args)
{
    NoArguments(node, args);
    return RVariant(kInt, displayFormat);
}

RVariant RCompile::SetUnoptimizedArraysCollapsible(_node* node, RList* args)
{
    arraysCollapsible = CheckIntArgument(node, args);
    return RVariant(kInt, 0);
}

RVariant RCompile::GetUnoptimizedArraysCollapsible(_node* node, RList* args)
{
    NoArguments(node, args);
    return RVariant(kInt, arraysCollapsible);
}

RVariant RCompile::SwapBytes(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, -1, -1, -1, -1, -1, 0);
    RVariant result(*static_cast<const RVariant*>(args->Get(0)));
    CheckResult(node, result.Swap(), 0);
    return result;
}
