#include "RCaseChanger.h"

#include "RCharSet.h"

#include <QTextCodec>
#include <algorithm>
#include <cstring>

RCaseChanger::RCaseChanger(const RCharSet* charSet, int bigEndian, int unitSize, int mode)
    : fCharSet(charSet), fBigEndian(bigEndian), fUnit(std::max(1, unitSize)), fMode(mode)
{
    fPending.reserve(kMaxCharBytes);
}

bool RCaseChanger::ChangeCase(QChar c, int mode, bool& inWord, QChar& out)
{
    const ushort u = c.unicode();
    const bool lower = (u >= 'a' && u <= 'z') || (u >= 128 && c.category() == QChar::Letter_Lowercase);
    const bool upper = (u >= 'A' && u <= 'Z') || (u >= 128 && c.category() == QChar::Letter_Uppercase);
    if (mode == 0) {
        out = c.toUpper();
        return lower && out != c;
    }
    if (mode == 1) {
        out = c.toLower();
        return upper && out != c;
    }
    if (lower) {
        const bool change = !inWord;
        inWord = true;
        out = c.toUpper();
        return change && out != c;
    }
    if (upper) {
        const bool change = inWord;
        inWord = true;
        out = c.toLower();
        return change && out != c;
    }
    // Title-case letters (such as the digraph forms) start a word as they are.
    if (c.isLetter()) {
        inWord = true;
        return false;
    }
    if (u != '\'')
        inWord = false;
    return false;
}

// Decoded from a state of its own, so that nothing seen before (a broken lead byte, a byte-order mark taken as a
// header) bears on it.
RCaseChanger::Kind RCaseChanger::Examine(const unsigned char* bytes, int size, QString& decoded) const
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    decoded = fCharSet->ToUnicode(fBigEndian, reinterpret_cast<const char*>(bytes), size, &state);
    if (state.invalidChars > 0)
        return Kind::kBroken;
    if (decoded.isEmpty())
        return Kind::kIncomplete;
    const bool pair = decoded.size() == 2 && decoded.at(0).isHighSurrogate() && decoded.at(1).isLowSurrogate();
    if (state.remainingChars > 0 || (decoded.size() != 1 && !pair))
        return Kind::kBroken;
    if (pair || decoded.at(0) == QChar::ReplacementCharacter)
        return Kind::kFixed;
    // Only bytes that are the character's one form may be replaced by another character's.
    QTextCodec::ConverterState back(QTextCodec::IgnoreHeader);
    const QByteArray encoded = fCharSet->FromUnicode(fBigEndian, decoded.constData(), 1, &back);
    if (back.invalidChars > 0 || encoded.size() != size || std::memcmp(encoded.constData(), bytes, size) != 0)
        return Kind::kFixed;
    return Kind::kLetter;
}

QByteArray RCaseChanger::Encode(QChar c) const
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = fCharSet->FromUnicode(fBigEndian, &c, 1, &state);
    if (bytes.isEmpty() || state.invalidChars > 0 || bytes.size() > kMaxCharBytes)
        return {};
    QString back;
    if (Examine(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), back) != Kind::kLetter ||
        back.at(0) != c)
        return {};
    return bytes;
}

void RCaseChanger::Emit(Kind kind, const QString& decoded, const unsigned char* bytes, int size,
                        std::vector<unsigned char>& out)
{
    if (decoded.size() == 1) {
        QChar changed;
        if (ChangeCase(decoded.at(0), fMode, fInWord, changed) && kind == Kind::kLetter) {
            const QByteArray form = Encode(changed);
            if (!form.isEmpty()) {
                out.insert(out.end(), form.begin(), form.end());
                fModified += form.size();
                return;
            }
        }
    } else {
        fInWord = QChar::isLetter(QChar::surrogateToUcs4(decoded.at(0), decoded.at(1)));
    }
    out.insert(out.end(), bytes, bytes + size);
}

void RCaseChanger::EmitByte(ByteInfo& info, unsigned char byte, std::vector<unsigned char>& out)
{
    if (info.kind == Kind::kBroken) {
        fInWord = false;
        out.push_back(byte);
        return;
    }
    QChar changed;
    if (!ChangeCase(info.ch, fMode, fInWord, changed) || info.kind != Kind::kLetter) {
        out.push_back(byte);
        return;
    }
    // A lower-case letter only ever changes to its upper case and an upper-case one to its lower case.
    if (info.formLength < 0) {
        const QByteArray form = Encode(changed);
        info.formLength = static_cast<signed char>(form.size());
        std::memcpy(info.form.data(), form.constData(), form.size());
    }
    if (info.formLength == 0) {
        out.push_back(byte);
        return;
    }
    out.insert(out.end(), info.form.begin(), info.form.begin() + info.formLength);
    fModified += info.formLength;
}

void RCaseChanger::TakePending(std::vector<unsigned char>& out)
{
    while (!fPending.empty()) {
        QString decoded;
        const int size = int(fPending.size());
        Kind kind = Examine(fPending.data(), size, decoded);
        if (kind == Kind::kIncomplete) {
            if (size < kMaxCharBytes)
                return;
            kind = Kind::kBroken;
        }
        if (kind != Kind::kBroken) {
            Emit(kind, decoded, fPending.data(), size, out);
            fPending.clear();
            return;
        }
        // The first unit is no character's start: it goes out as it is, and what follows it is looked at again.
        out.insert(out.end(), fPending.begin(), fPending.begin() + fUnit);
        fPending.erase(fPending.begin(), fPending.begin() + fUnit);
        fInWord = false;
    }
}

void RCaseChanger::LearnOneByte(const ByteInfo& info, unsigned char byte)
{
    // Upper and lower case depend on no earlier character; capitalising does.
    if (fMode == 2 || info.kind == Kind::kIncomplete || info.kind == Kind::kUnknown)
        return;
    QChar changed;
    bool inWord = false;
    if (info.kind != Kind::kLetter || !ChangeCase(info.ch, fMode, inWord, changed) || info.formLength == 0)
        fOneByte[byte] = byte;
    else if (info.formLength == 1)
        fOneByte[byte] = info.form[0];
}

void RCaseChanger::Feed(const unsigned char* data, Rint64 size, std::vector<unsigned char>& out)
{
    for (Rint64 i = 0; i < size; ++i) {
        if (fUnit == 1 && fPending.empty()) {
            // A run of bytes each known to become one byte goes straight through.
            const size_t at = out.size();
            out.resize(at + size_t(size - i));
            // Locals: a byte store may alias the members, which would then be stored and reloaded every byte.
            unsigned char* to = out.data() + at;
            const short* forms = fOneByte.data();
            Rint64 modified = 0;
            Rint64 j = i;
            for (; j < size; ++j) {
                const short form = forms[data[j]];
                if (form < 0)
                    break;
                *to++ = static_cast<unsigned char>(form);
                modified += form != data[j] ? 1 : 0;
            }
            fModified += modified;
            out.resize(at + size_t(j - i));
            i = j;
            if (i >= size)
                break;
        }
        const unsigned char byte = data[i];
        if (fUnit == 1 && fPending.empty()) {
            ByteInfo& info = fBytes[byte];
            if (info.kind == Kind::kUnknown) {
                QString decoded;
                info.kind = Examine(&byte, 1, decoded);
                if (!decoded.isEmpty())
                    info.ch = decoded.at(0);
            }
            if (info.kind != Kind::kIncomplete) {
                EmitByte(info, byte, out);
                LearnOneByte(info, byte);
                continue;
            }
        }
        fPending.push_back(byte);
        if (fPending.size() % fUnit == 0)
            TakePending(out);
    }
}

void RCaseChanger::Finish(std::vector<unsigned char>& out)
{
    out.insert(out.end(), fPending.begin(), fPending.end());
    fPending.clear();
}
