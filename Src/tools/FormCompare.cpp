#include "FormCompare.h"

#include "RUtilNumber.h"

#include <limits>

TFormCompare* FormCompare = nullptr;
std::function<TFormCompare*(QWidget* parent)> TFormCompare::fFactory;

QString TFormCompare::fFileA;
QString TFormCompare::fFileB;
QString TFormCompare::fStartA;
QString TFormCompare::fSizeA;
QString TFormCompare::fStartB;
QString TFormCompare::fSizeB;
QString TFormCompare::fMaxOutputRows;
QString TFormCompare::fLookahead = QStringLiteral("10000");
QString TFormCompare::fMatchLength = QStringLiteral("8");
QString TFormCompare::fQuickMatch = QStringLiteral("512");
int TFormCompare::fCompareType = kBinary;
int TFormCompare::fIgnoreWhitespace = 1;
int TFormCompare::fMatchCase = 1;

namespace {

Rint64 ReadNumber(const QString& text)
{
    int status = 0;
    const Rint64 value = R_StringToInt(text, 1, &status);
    return status == 0 ? value : 0;
}

// A value cut to 32 bits would tune the comparison to something nobody entered.
int ReadNumber32(const QString& text)
{
    const Rint64 value = ReadNumber(text);
    return value < 0 || value > std::numeric_limits<int>::max() ? 0 : int(value);
}

} // namespace

TFormCompare::~TFormCompare()
{
    if (FormCompare == this)
        FormCompare = nullptr;
}

int TFormCompare::GetDefaultLookahead()
{
    return ReadNumber32(fLookahead);
}

int TFormCompare::GetDefaultMatchLength()
{
    return ReadNumber32(fMatchLength);
}

int TFormCompare::GetDefaultQuickMatch()
{
    return ReadNumber32(fQuickMatch);
}

Rint64 TFormCompare::GetDefaultMaxOutputRows()
{
    return ReadNumber(fMaxOutputRows);
}
