#include "RSyntaxStyle.h"

#include "RConfigStream.h"

namespace {

bool IsSet(const RTextColor& pair)
{
    return pair.fore != gColorNone || pair.back != gColorNone;
}

} // namespace

int RSyntaxStyle::Write(FILE* file, int version) const
{
    RSyntaxStyle copy(*this);
    RConfigStream io(file, false, version);
    copy.Layout(io);
    return io.Failed() || !io.Check() ? -1 : 0;
}

int RSyntaxStyle::Read(FILE* file, int version)
{
    RConfigStream io(file, true, version);
    fModified = 0;
    fCustom = 0;
    Layout(io);
    return io.Failed() || !io.Check() ? -1 : 0;
}

void RSyntaxStyle::Layout(RConfigStream& io)
{
    io.String(fName);
    io.Pair(fColor);
    io.Int(fModified, kFirstVersionWithFlags);
    io.Int(fCustom, kFirstVersionWithFlags);
    for (RTextColor* pair : {&fLightColor, &fDarkColor, &fDefaultLightColor, &fDefaultDarkColor})
        io.Pair(*pair, kFirstVersionWithPairs);
    io.Int(fBold, kFirstVersionWithBold);
}

int RSyntaxStyle::MinRecordBytes(int version)
{
    int bytes = 4 + 8;
    if (version >= kFirstVersionWithFlags)
        bytes += 8;
    if (version >= kFirstVersionWithPairs)
        bytes += 32;
    if (version >= kFirstVersionWithBold)
        bytes += 4;
    return bytes;
}

int RSyntaxStyle::Compare(const RSyntaxStyle& other) const
{
    return fName == other.fName && fColor == other.fColor && fModified == other.fModified && fCustom == other.fCustom &&
                   fBold == other.fBold
               ? 1
               : 0;
}

void RSyntaxStyle::SwitchColor(int dark)
{
    const RTextColor& first = dark ? fDarkColor : fLightColor;
    const RTextColor& second = dark ? fLightColor : fDarkColor;
    if (IsSet(first))
        fColor = first;
    else if (IsSet(second))
        fColor = second;
}

int RSyntaxStyle::CanResetColor() const
{
    return IsSet(fDefaultDarkColor) || IsSet(fDefaultLightColor) ? 1 : 0;
}

void RSyntaxStyle::ResetColor(int dark)
{
    if (IsSet(fDefaultLightColor))
        fLightColor = fDefaultLightColor;
    else if (IsSet(fLightColor) && IsSet(fDefaultDarkColor))
        fLightColor = fDefaultDarkColor;
    if (IsSet(fDefaultDarkColor))
        fDarkColor = fDefaultDarkColor;
    else if (IsSet(fDarkColor) && IsSet(fDefaultLightColor))
        fDarkColor = fDefaultLightColor;
    SwitchColor(dark);
}
