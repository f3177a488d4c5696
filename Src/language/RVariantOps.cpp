#include "RUtilNumber.h"
#include "RVariant.h"
#include "RVariantBits.h"

#include <cmath>

using namespace rvariant;

namespace {

enum class Arith
{
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulus
};

// The operand in the code t: itself when it already has that code, else a converted copy in temp; null when the
// conversion fails.
const RVariant* Converted(const RVariant* other, int t, RVariant& temp)
{
    if (!other)
        return nullptr;
    if (other->type == t)
        return other;
    return temp.Cast(other, t) == 0 ? &temp : nullptr;
}

Ruint64 IntegerArith(Arith op, Ruint64 a, Ruint64 b, int t)
{
    // Unsigned arithmetic wraps without undefined behaviour; the caller keeps the width's low bits.
    switch (op) {
    case Arith::Add:
        return a + b;
    case Arith::Subtract:
        return a - b;
    case Arith::Multiply:
        return a * b;
    default:
        break;
    }
    if (RVariant::IsTypeUnsigned(t))
        return op == Arith::Divide ? a / b : a % b;
    const int width = gTypeSizes[t];
    const Rint64 x = SignExtend(a, width);
    const Rint64 y = SignExtend(b, width);
    if (y == -1) // the most negative value divided by -1 stays itself, its remainder is 0
        return op == Arith::Divide ? Ruint64(0) - static_cast<Ruint64>(x) : 0;
    return static_cast<Ruint64>(op == Arith::Divide ? x / y : x % y);
}

double RealArith(Arith op, double a, double b, bool single)
{
    switch (op) {
    case Arith::Add:
        return a + b;
    case Arith::Subtract:
        return a - b;
    case Arith::Multiply:
        return a * b;
    case Arith::Divide:
        return a / b;
    default:
        return single ? std::fmod(float(a), float(b)) : std::fmod(a, b);
    }
}

int Arithmetic(RVariant& self, const RVariant* other, Arith op)
{
    if ((op == Arith::Divide || op == Arith::Modulus) && (!other || other->IsZero() != 0))
        return -8;
    if (BothIntegers(self, other)) {
        const Ruint64 b = ConvertIntegerBits(*other, self.type);
        if ((op == Arith::Divide || op == Arith::Modulus) && b == 0)
            return -8;
        StoreBits(self, IntegerArith(op, LoadBits(self), b, self.type));
        return 0;
    }
    RVariant temp;
    const RVariant* right = Converted(other, self.type, temp);
    if (!right)
        return -1;
    const int t = self.type;
    if (IsIntegerCode(t)) {
        const Ruint64 b = LoadBits(*right);
        // A divisor that became zero only through the conversion (0.5 as an int) is still a zero divisor.
        if ((op == Arith::Divide || op == Arith::Modulus) && b == 0)
            return -8;
        StoreBits(self, IntegerArith(op, LoadBits(self), b, t));
        return 0;
    }
    if (t != kTypeFloat && t != kTypeDouble && t != kTypeHalfFloat)
        return -1;
    double a = 0;
    double b = 0;
    LoadDouble(self, &a);
    LoadDouble(*right, &b);
    if ((op == Arith::Divide || op == Arith::Modulus) && b == 0)
        return -8;
    const double result = RealArith(op, a, b, t == kTypeFloat);
    if (t == kTypeFloat)
        self.data.f = DoubleToFloat(result);
    else if (t == kTypeDouble)
        self.data.d = result;
    else
        self.data.us = R_Double2HFloat(result);
    return 0;
}

enum class Bitwise
{
    And,
    Or,
    Xor
};

int BitwiseOp(RVariant& self, const RVariant* other, Bitwise op)
{
    if (BothIntegers(self, other)) {
        const Ruint64 a = LoadBits(self);
        const Ruint64 b = ConvertIntegerBits(*other, self.type);
        StoreBits(self, op == Bitwise::And ? a & b : op == Bitwise::Or ? a | b : a ^ b);
        return 0;
    }
    RVariant temp;
    const RVariant* right = Converted(other, self.type, temp);
    if (!right)
        return -1;
    if (!IsIntegerCode(self.type))
        return -1;
    const Ruint64 a = LoadBits(self);
    const Ruint64 b = LoadBits(*right);
    StoreBits(self, op == Bitwise::And ? a & b : op == Bitwise::Or ? a | b : a ^ b);
    return 0;
}

// The shift count as a signed int; false when it is no number.
bool ShiftCount(const RVariant* count, int* n)
{
    if (count && IsIntegerCode(count->type)) {
        *n = static_cast<int>(static_cast<quint32>(ConvertIntegerBits(*count, kTypeSignedInt)));
        return true;
    }
    RVariant temp;
    const RVariant* c = Converted(count, kTypeSignedInt, temp);
    if (!c)
        return false;
    *n = c->data.i;
    return true;
}

int CompareNumbers(double a, double b)
{
    // An unordered pair (a NaN) counts as equal.
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

int RVariant::ChooseType(int a, int b)
{
    return a > b ? a : b;
}

int RVariant::ChooseMultiplyType(int a, int b, int widen)
{
    const int m = ChooseType(a, b);
    return widen && m >= 0 && m < kTypeSignedInt64 ? m + 2 : m;
}

int RVariant::ChooseDivType(int a, int b)
{
    if (a == kTypeDouble || b == kTypeDouble)
        return kTypeDouble;
    if (a == kTypeFloat || b == kTypeFloat)
        return kTypeFloat;
    if (a == kTypeHalfFloat || b == kTypeHalfFloat)
        return kTypeHalfFloat;
    const int m = ChooseType(a, b);
    return IsTypeSigned(a < b ? a : b) ? TypeToSigned(m) : m;
}

int RVariant::ChooseCompareType(int a, int b)
{
    const int m = ChooseType(a, b);
    return IsTypeSigned(a < b ? a : b) && IsIntegerCode(m) ? TypeToSigned(m) : m;
}

Ruint64 RVariant::MakeMask(int n)
{
    if (n <= 0)
        return 0;
    if (n >= 64)
        return ~Ruint64(0);
    return (Ruint64(1) << n) - 1;
}

int RVariant::TypeToSigned(int t)
{
    if (!IsIntegerCode(t))
        return -1;
    return t & ~1;
}

int RVariant::TypeToUnsigned(int t)
{
    if (!IsIntegerCode(t))
        return -1;
    return t | 1;
}

int RVariant::IsZero() const
{
    if (IsIntegerCode(type) || type == kTypeDosDate || type == kTypeDosTime || type == kTypeFileTime ||
        type == kTypeTimeT || type == kTypeTime64T)
        return LoadBits(*this) == 0 ? 1 : 0;
    double d = 0;
    if (!LoadDouble(*this, &d))
        return -1;
    return d == 0 ? 1 : 0;
}

int RVariant::Assign(const RVariant* other)
{
    if (BothIntegers(*this, other)) {
        StoreBits(*this, ConvertIntegerBits(*other, type));
        return 0;
    }
    RVariant temp;
    const RVariant* right = Converted(other, type, temp);
    if (!right)
        return -1;
    if (IsNumberCode(type)) {
        StoreBits(*this, LoadBits(*right));
        return 0;
    }
    if (IsString())
        return CopyString(right);
    if (IsWString())
        return CopyWString(right);
    return -1;
}

int RVariant::Add(const RVariant* other)
{
    if (IsString() || IsWString()) {
        RVariant character;
        // A character joins a string as a one-character string.
        if (other && other->type == kTypeSignedByte && type == kUString) {
            if (character.Cast(other, kString) != 0)
                return -1;
            other = &character;
        }
        RVariant temp;
        const RVariant* right = Converted(other, type, temp);
        if (!right)
            return -1;
        return IsWString() ? ConcatenateWStrings(right) : ConcatenateStrings(right);
    }
    return Arithmetic(*this, other, Arith::Add);
}

int RVariant::Subtract(const RVariant* other)
{
    return Arithmetic(*this, other, Arith::Subtract);
}

int RVariant::Multiply(const RVariant* other)
{
    return Arithmetic(*this, other, Arith::Multiply);
}

int RVariant::Divide(const RVariant* other)
{
    return Arithmetic(*this, other, Arith::Divide);
}

int RVariant::Modulus(const RVariant* other)
{
    return Arithmetic(*this, other, Arith::Modulus);
}

int RVariant::Negate()
{
    if (IsIntegerCode(type)) {
        type = TypeToSigned(type);
        StoreBits(*this, Ruint64(0) - LoadBits(*this));
        return 0;
    }
    switch (type) {
    case kTypeFloat:
        data.f = -data.f;
        return 0;
    case kTypeDouble:
        data.d = -data.d;
        return 0;
    case kTypeHalfFloat:
        data.us = R_Double2HFloat(-R_HFloat2Double(data.us));
        return 0;
    default:
        return -1;
    }
}

int RVariant::Minimum(const RVariant* limit)
{
    RVariant temp;
    const RVariant* converted = Converted(limit, type, temp);
    if (!converted)
        return -1;
    if (Compare(converted) == -1)
        Copy(*converted);
    return 0;
}

int RVariant::Maximum(const RVariant* limit)
{
    RVariant temp;
    const RVariant* converted = Converted(limit, type, temp);
    if (!converted)
        return -1;
    if (Compare(converted) == 1)
        Copy(*converted);
    return 0;
}

int RVariant::And(const RVariant* other)
{
    return BitwiseOp(*this, other, Bitwise::And);
}

int RVariant::Or(const RVariant* other)
{
    return BitwiseOp(*this, other, Bitwise::Or);
}

int RVariant::Xor(const RVariant* other)
{
    return BitwiseOp(*this, other, Bitwise::Xor);
}

int RVariant::Invert()
{
    if (!IsIntegerCode(type))
        return -1;
    StoreBits(*this, ~LoadBits(*this));
    return 0;
}

int RVariant::CompareAnd(const RVariant* other)
{
    RVariant temp;
    const RVariant* right = Converted(other, type, temp);
    if (!right)
        return -1;
    if (!IsIntegerCode(type))
        return 0;
    return (LoadBits(*this) & LoadBits(*right)) != 0 ? 1 : 0;
}

int RVariant::ShiftLeft(const RVariant* count)
{
    int n = 0;
    if (!ShiftCount(count, &n))
        return -1;
    if (!IsSimpleType())
        return -1;
    if (n < 0 || n > 8 * gTypeSizes[type])
        return -99;
    if (!IsIntegerCode(type))
        return -1;
    StoreBits(*this, n >= 64 ? 0 : LoadBits(*this) << n);
    return 0;
}

int RVariant::ShiftRight(const RVariant* count)
{
    int n = 0;
    if (!ShiftCount(count, &n))
        return -1;
    if (!IsIntegerCode(type))
        return -1;
    const int width = gTypeSizes[type];
    const bool isSigned = IsTypeSigned(type);
    // The count wraps as the processor's shift does: modulo 32, or 64 for 64-bit codes.
    if (width <= 4) {
        const int k = n & 31;
        const Ruint64 bits = LoadBits(*this);
        if (isSigned)
            StoreBits(*this,
                      static_cast<Ruint64>(static_cast<Rint64>(static_cast<qint32>(SignExtend(bits, width)) >> k)));
        else
            StoreBits(*this, static_cast<quint32>(bits) >> k);
        return 0;
    }
    const int k = n & 63;
    if (isSigned)
        StoreBits(*this, static_cast<Ruint64>(static_cast<Rint64>(LoadBits(*this)) >> k));
    else
        StoreBits(*this, LoadBits(*this) >> k);
    return 0;
}

int RVariant::BlockShift(const RVariant* count, const RVariant* fill, bool left)
{
    int n = 0;
    if (!ShiftCount(count, &n))
        return -1;
    if (!IsSimpleType())
        return -1;
    const int width = 8 * gTypeSizes[type];
    if (n <= 0 || n > width)
        return -99;
    if (!IsIntegerCode(type))
        return -1;
    RVariant temp;
    const RVariant* filler = Converted(fill, type, temp);
    if (!filler)
        return -1;
    const Ruint64 value = LoadBits(*this);
    const Ruint64 fillBits = LoadBits(*filler);
    Ruint64 result;
    if (left)
        result = ((n >= 64 ? 0 : value << n) & MakeMask(width)) | ((fillBits >> (width - n)) & MakeMask(n));
    else
        result = (n >= 64 ? 0 : value >> n) | ((fillBits & MakeMask(n)) << (width - n));
    StoreBits(*this, result);
    return 0;
}

int RVariant::ShiftBlockLeft(const RVariant* count, const RVariant* fill)
{
    return BlockShift(count, fill, true);
}

int RVariant::ShiftBlockRight(const RVariant* count, const RVariant* fill)
{
    return BlockShift(count, fill, false);
}

int RVariant::RotateLeft(const RVariant* count)
{
    const RVariant self(*this);
    return BlockShift(count, &self, true);
}

int RVariant::RotateRight(const RVariant* count)
{
    const RVariant self(*this);
    return BlockShift(count, &self, false);
}

int RVariant::Compare(const RVariant* other) const
{
    if (!other)
        return -2;
    const int c = ChooseCompareType(type, other->type);
    if (BothIntegers(*this, other)) {
        const Ruint64 x = ConvertIntegerBits(*this, c);
        const Ruint64 y = ConvertIntegerBits(*other, c);
        if (IsTypeSigned(c)) {
            const Rint64 sx = SignExtend(x, gTypeSizes[c]);
            const Rint64 sy = SignExtend(y, gTypeSizes[c]);
            return sx < sy ? -1 : sx > sy ? 1 : 0;
        }
        return x < y ? -1 : x > y ? 1 : 0;
    }
    RVariant tempA;
    RVariant tempB;
    const RVariant* a = Converted(this, c, tempA);
    const RVariant* b = Converted(other, c, tempB);
    if (!a || !b)
        return -2;
    if (IsIntegerCode(c)) {
        if (IsTypeSigned(c)) {
            const Rint64 x = LoadSigned(*a);
            const Rint64 y = LoadSigned(*b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const Ruint64 x = LoadBits(*a);
        const Ruint64 y = LoadBits(*b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    switch (c) {
    case kTypeFloat:
    case kTypeDouble: {
        double x = 0;
        double y = 0;
        LoadDouble(*a, &x);
        LoadDouble(*b, &y);
        return CompareNumbers(x, y);
    }
    case kTypeHalfFloat:
        return CompareNumbers(R_HFloat2Float(a->data.us), R_HFloat2Float(b->data.us));
    case kString:
    case kUString:
        return a->Strcmp(b, 0, 0);
    case kWString:
        return a->WStrcmp(b, 0, 0);
    default:
        return -2;
    }
}
