#pragma once

#include "RTypes.h"

#include <QString>
#include <array>
#include <vector>

class RCharSet;

// Changes the case of a byte stream's characters in a character set, one piece of the stream at a time. Each
// character is decoded on its own, so the bytes of a broken sequence go out as they came, in their place, and
// neither take the next character's bytes with them nor leave any behind; the whole characters around them
// change. Letters whose new form the set cannot hold stay as they are.
class RCaseChanger
{
public:
    // Mode 0 upper, 1 lower, 2 capitalise (the first letter of a word upper, the rest lower).
    RCaseChanger(const RCharSet* charSet, int bigEndian, int unitSize, int mode);

    // Appends the changed form of the bytes to out; a character the piece cuts off waits for the next one.
    void Feed(const unsigned char* data, Rint64 size, std::vector<unsigned char>& out);
    // The bytes still waiting, unchanged: a sequence the stream's end cut off.
    void Finish(std::vector<unsigned char>& out);
    // Bytes written in a changed form so far.
    Rint64 Modified() const { return fModified; }

    // One decoded character's new form, or false when it stays; inWord carries capitalisation across calls.
    static bool ChangeCase(QChar c, int mode, bool& inWord, QChar& out);

private:
    enum class Kind : unsigned char
    {
        kUnknown,
        kLetter,     // a whole character that may change
        kFixed,      // a whole character that stays (its bytes are not its only form, or it is outside the BMP)
        kIncomplete, // the start of a longer sequence
        kBroken,     // no character
    };

    // A byte value's meaning at a character's start, learnt on first sight (one-byte units only).
    struct ByteInfo
    {
        Kind kind = Kind::kUnknown;
        QChar ch;
        // The encoded new form; length -1 not yet known, 0 none the set can hold.
        std::array<unsigned char, 4> form{};
        signed char formLength = -1;
    };

    Kind Examine(const unsigned char* bytes, int size, QString& decoded) const;
    // The changed character's bytes in the set, empty when the set cannot hold it exactly.
    QByteArray Encode(QChar c) const;
    void TakePending(std::vector<unsigned char>& out);
    void Emit(Kind kind, const QString& decoded, const unsigned char* bytes, int size, std::vector<unsigned char>& out);
    void EmitByte(ByteInfo& info, unsigned char byte, std::vector<unsigned char>& out);
    void LearnOneByte(const ByteInfo& info, unsigned char byte);

    const RCharSet* fCharSet;
    int fBigEndian;
    int fUnit;
    int fMode;
    bool fInWord = false;
    Rint64 fModified = 0;
    std::vector<unsigned char> fPending;
    std::array<ByteInfo, 256> fBytes{};
    // The one byte a whole character of one byte becomes in upper or lower case, once seen; -1 not known.
    std::array<short, 256> fOneByte = MakeUnknown();

    static std::array<short, 256> MakeUnknown()
    {
        std::array<short, 256> forms{};
        forms.fill(-1);
        return forms;
    }

    // No character in the sets takes more bytes.
    static constexpr int kMaxCharBytes = 4;
};
