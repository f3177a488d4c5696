#pragma once

#include "RTypes.h"

#include <QString>
#include <cstdio>

class RVariable;

// The payload of a value: a scalar in its low bytes (little-endian), the pointer to array storage, or for a
// reference the variable it names. The members are views for readers; RVariant itself reads and writes the bytes
// of a scalar's width only.
union RVariantData {
    signed char c;
    unsigned char uc;
    short s;
    unsigned short us;
    int i;
    unsigned int ui;
    Rint64 q;
    Ruint64 uq;
    float f;
    double d;
    void* p;
    RVariable* var;
    unsigned char bytes[8];
};

// The one value type of the template language: every constant, expression result, argument, return value and cached
// variable value. Type codes 0 to 17 are the basic types of gTypeNames, 100 + code an array of that type (100 and 101
// char strings, 103 the UTF-16 wide string), 256 a reference to a variable the value does not own.
//
// A value owns its array storage exactly when its code is an array code and length is above 0; length is then both
// the element count and the allocated size. A borrowed pointer has length 0 and is never freed. Copies are deep.
//
// Operations never report to the user; they return 0 on success, 2 when string storage had to be re-created, -1 for
// types that cannot be combined, -2 for operands that cannot be compared, -8 for a zero divisor and -99 for a shift
// count out of range. Only running out of memory throws (std::bad_alloc). A value belongs to one thread.
class RVariant
{
public:
    static constexpr int kArray = 100;
    static constexpr int kString = 100;
    static constexpr int kUString = 101;
    static constexpr int kWString = 103;
    static constexpr int kOpcodeArray = 117;
    static constexpr int kReference = 256;

    int type = 0;
    int length = 0;
    RVariantData data;

    RVariant();
    explicit RVariant(int type);
    RVariant(int type, long long value);
    // Borrows the pointer: length stays 0 and the value never frees it.
    RVariant(int type, void* pointer, int unused);
    // Scalars copy and die inline: the evaluator passes values by value on every operation.
    RVariant(const RVariant& other) : type(other.type), data(other.data)
    {
        if (other.OwnsStorage())
            CopyStorage(other);
    }
    RVariant(RVariant&& other) noexcept : type(other.type), length(other.length), data(other.data)
    {
        other.length = 0;
        other.data.uq = 0;
    }
    RVariant& operator=(const RVariant& other)
    {
        if (!OwnsStorage() && !other.OwnsStorage()) {
            type = other.type;
            length = 0;
            data = other.data;
        } else {
            Copy(other);
        }
        return *this;
    }
    RVariant& operator=(RVariant&& other) noexcept;
    // Values made with new come from the running compile's pool when there is one (RVariablePool).
    static void* operator new(size_t size);
    static void operator delete(void* pointer) noexcept;
    ~RVariant()
    {
        if (OwnsStorage())
            ReleaseStorage();
    }

    void Copy(const RVariant& other);
    void Copy(const RVariant* other);

    // New values the caller deletes.
    static RVariant* CreateFloat(float value);
    static RVariant* CreateString(const char* text);

    // Storage of count zeroed elements (none for 0 or less) for codes 100-109 and 115, and 117 only with allowOpcode;
    // -1 for any other code (the value is left alone).
    int InitArray(int arrayType, int count, int allowOpcode = 0);
    // -1 for a code that is no array code.
    int FreeArray();
    // Frees owned storage and zeroes the payload (and an array's length); the code stays.
    void Clear();

    bool IsArray() const { return type >= 100 && type <= 117; }
    bool IsString() const { return type == kString || type == kUString; }
    bool IsWString() const { return type == kWString; }
    bool IsSimpleType() const { return type >= 0 && type < 18; }
    bool IsReference() const { return type == kReference; }
    // Bytes of the storage or of the scalar; -1 for a code above 17 that is no array.
    Rint64 SizeOf() const;

    // Converts source (which may be this value) into this value with the given code.
    int Cast(const RVariant* source, int targetType, int utf8 = 0);
    // Store a number according to this value's code.
    int CastQuad(Rint64 value);
    int CastUQuad(Ruint64 value);
    int CastDouble(double value);

    // The other operand is first converted to this value's code; then the operation works in place.
    int Assign(const RVariant* other);
    int Add(const RVariant* other);
    int Subtract(const RVariant* other);
    int Multiply(const RVariant* other);
    int Divide(const RVariant* other);
    int Modulus(const RVariant* other);
    int Negate();
    // Raises this value to at least the limit.
    int Minimum(const RVariant* limit);
    // Lowers this value to at most the limit.
    int Maximum(const RVariant* limit);
    int And(const RVariant* other);
    int Or(const RVariant* other);
    int Xor(const RVariant* other);
    int Invert();
    // 1 when a bit is set in both, 0 when none is or the code is above 7, -1 when the conversion fails.
    int CompareAnd(const RVariant* other);
    int ShiftLeft(const RVariant* count);
    int ShiftRight(const RVariant* count);
    // Shift within the type's width, taking the vacated bits from fill's far end, so a run of elements can be
    // shifted as one bit string.
    int ShiftBlockLeft(const RVariant* count, const RVariant* fill);
    int ShiftBlockRight(const RVariant* count, const RVariant* fill);
    int RotateLeft(const RVariant* count);
    int RotateRight(const RVariant* count);
    // -1, 0 or 1; -2 when the operands cannot be compared.
    int Compare(const RVariant* other) const;
    // 1 for a number equal to zero (either sign), 0 for another number, -1 for a value that is no number.
    int IsZero() const;
    // Reverses the bytes of a scalar.
    int Swap();

    static int ChooseType(int a, int b);
    static int ChooseMultiplyType(int a, int b, int widen);
    static int ChooseDivType(int a, int b);
    static int ChooseCompareType(int a, int b);
    static Ruint64 MakeMask(int n);
    static int TypeToSigned(int t);
    static int TypeToUnsigned(int t);
    static bool IsTypeSigned(int t) { return t == 0 || t == 2 || t == 4 || t == 6; }
    static bool IsTypeUnsigned(int t) { return t == 1 || t == 3 || t == 5 || t == 7; }

    // Text ends at the first zero element or at length. -1 for the wrong code.
    int Strlen() const;
    int WStrlen() const;
    // n above 0 compares at most n characters.
    int Strcmp(const RVariant* other, int ignoreCase, int n) const;
    int WStrcmp(const RVariant* other, int ignoreCase, int n) const;
    // n of 0 or more copies at most n characters; a copy that exactly fills the storage gets no terminator.
    int Strcpy(const RVariant* source, int n);
    // Strcpy from count bytes of text (which may lie in this value's storage); bounded as for an n of 0 or more.
    int CopyText(const void* text, int count, bool bounded);
    int WStrcpy(const RVariant* source, int n);
    // The source's whole storage; length becomes the source's.
    int CopyString(const RVariant* source);
    int CopyWString(const RVariant* source);
    // A new zero-terminated copy of the text (new[]; the caller deletes it).
    char* CopyString() const;
    static void CopyWString(unsigned short* target, const unsigned short* source, int n);
    void SetString(const char* text);
    void SetString(const QString& text);
    void SetStringUTF8(const QString& text);
    // len elements (len + 1 with a final zero when terminate is set); zeros when bytes is null.
    void SetByteArray(const unsigned char* bytes, int len, int terminate);
    // Strings decoded in the character set; other values as number text when formatNumbers is set, else empty.
    QString ToQString(int charSet, int formatNumbers, int displayKind) const;
    QString ToQStringFromUTF8() const;
    // Parses into the payload of this value's code (0 to 16) with the default number format; the parser's status.
    int ReadFromString(const QString& text, int defaultFormat);
    // Into a buffer of kTypeTextSize bytes; the formatter's status.
    int WriteToString(char* buffer, int displayKind, int addMarker, int hexDisplayFormat) const;

    // Whoever writes into a string's elements other than through this class calls this afterwards: an element
    // that became zero may end the text before the end the last append noted.
    void ForgetTextEnd();

    // The callers check the index.
    int GetItem(const RVariant* array, int index);
    int SetItem(RVariant* array, int index) const;
    // A scalar of this value's code from raw bytes; -1 for codes above 16.
    int ReadFromBytes(const unsigned char* bytes, int bigEndian);
    // A scalar's width or an array's storage; every scalar or element reversed when bigEndian.
    int WriteToBytes(unsigned char* buffer, int bigEndian) const;
    // At most 8 bytes into the start of the payload.
    int ReadFromByteArray(const unsigned char* bytes, int len, int bigEndian);
    // Bit positions count from the least significant bit of the window (up to 16 bytes) in the file's byte order.
    // The read replaces the whole payload without sign extension. -1 for a field outside the window.
    int ReadBitfieldFromArray(const unsigned char* bytes, int len, int bigEndian, int bits, int position);
    int WriteBitfieldToArray(unsigned char* bytes, int len, int bigEndian, int bits, int position) const;

    // The stream form: code, length, then the 8 payload bytes or the storage. Read checks the counts against what
    // the stream holds and leaves this value unchanged on failure (-1).
    int Write(FILE* f) const;
    int Read(FILE* f);

    // The argument word of a library call and its size in bytes: arrays and references as 8-byte pointers, small
    // integers widened; size 0 for a code that cannot be passed.
    Ruint64 ConvertToDllArgument(int byReference, int* size);

private:
    template <typename Integer> int CastInteger(Integer value);
    bool OwnsStorage() const { return IsArray() && length > 0; }
    void ReleaseStorage();
    // Gives this value (type set, length 0, nothing owned) its own copy of the other's elements.
    void CopyStorage(const RVariant& other);
    void TakeStorage(int arrayType, int count, void* storage);
    int ConcatenateStrings(const RVariant* right);
    int ConcatenateWStrings(const RVariant* right);
    int BlockShift(const RVariant* count, const RVariant* fill, bool left);
};

static_assert(sizeof(RVariant) == 16, "RVariant is passed by value throughout the evaluator");
