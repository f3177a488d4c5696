// Regular-expression search through Oniguruma, and replacement texts with capture groups and case changes.

#include "FormEdit.h"
#include "RCharSet.h"
#include "RFind.h"
#include "RFindRanges.h"
#include "RFindSink.h"
#include "RLinefeeds.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <oniguruma.h>

namespace {

// Steps the library may take for one start position, and for one window in all: a window can never hold the
// thread long past a cancel, and a backtracking blow-up ends as a failure instead of "not found".
constexpr unsigned long kRetryLimitInMatch = 10000000;
constexpr unsigned long kRetryLimitInSearch = 50000000;

std::mutex& EncodingLock()
{
    static std::mutex lock;
    return lock;
}

void InitializeEncoding(OnigEncoding encoding)
{
    static std::once_flag once;
    std::call_once(once, [] {
        OnigEncoding encodings[] = {ONIG_ENCODING_ISO_8859_1, ONIG_ENCODING_UTF16_LE, ONIG_ENCODING_UTF16_BE,
                                    ONIG_ENCODING_UTF8, ONIG_ENCODING_ASCII};
        onig_initialize(encodings, int(std::size(encodings)));
    });
    // The language may have initialised the library first with fewer encodings.
    std::lock_guard<std::mutex> guard(EncodingLock());
    onig_initialize_encoding(encoding);
}

QString ErrorText(int code, OnigErrorInfo* info)
{
    OnigUChar message[ONIG_MAX_ERROR_MESSAGE_LEN + 1] = {};
    if (info)
        onig_error_code_to_str(message, code, info);
    else
        onig_error_code_to_str(message, code);
    return QString::fromLatin1(reinterpret_cast<const char*>(message));
}

int Even(int value, int w)
{
    return w == 2 ? (value + 1) & ~1 : value;
}

void AppendBytes(std::vector<unsigned char>& out, int& length, const unsigned char* bytes, int count, int spare)
{
    if (size_t(length + count) > out.size())
        out.resize(size_t(length + count + spare));
    std::copy(bytes, bytes + count, out.begin() + length);
    length += count;
}

} // namespace

int RFind::ValueToHexRegEx(const QString& value, int type, std::vector<unsigned char>& out, int* length, int byteOrder,
                           int documentCharSet)
{
    QString plain;
    const int suffix = ParseType(value, &plain, fFindOptions.fTypeSpecifiers);
    if (suffix >= 0)
        type = suffix;
    int charSet = CalculateFindCharSet(documentCharSet, type);
    if (charSet < 0)
        charSet = 1;
    int count = 0;
    std::unique_ptr<char[]> bytes(R_QStringToCString(plain, charSet, byteOrder, &count, 0));
    if (out.size() < size_t(count) + 1)
        out.resize(size_t(count) + 256);
    std::copy(bytes.get(), bytes.get() + count, out.begin());
    *length = count;

    OnigEncoding encoding = ONIG_ENCODING_ISO_8859_1;
    if (const RCharSet* set = RCharSet::LocateCharSet(charSet, 0))
        encoding = set->GetOnigCharSet(byteOrder);
    if (!encoding)
        encoding = ONIG_ENCODING_ISO_8859_1;
    InitializeEncoding(encoding);
    FreeRegex();
    OnigOptionType options = ONIG_OPTION_CAPTURE_GROUP;
    if (!fFindOptions.fMatchCase)
        options |= ONIG_OPTION_IGNORECASE;
    OnigErrorInfo info;
    const auto* pattern = reinterpret_cast<const OnigUChar*>(out.data());
    const int result = onig_new(&fRegex, pattern, pattern + count, options, encoding, ONIG_SYNTAX_DEFAULT, &info);
    if (result != ONIG_NORMAL) {
        fRegex = nullptr;
        fRegexError = 1;
        fRegexErrorText = ErrorText(result, &info);
        *length = 0;
        return -1;
    }
    fRegion = onig_region_new();
    fMatchParam = onig_new_match_param();
    onig_initialize_match_param(fMatchParam);
    onig_set_retry_limit_in_match_of_match_param(fMatchParam, kRetryLimitInMatch);
    onig_set_retry_limit_in_search_of_match_param(fMatchParam, kRetryLimitInSearch);
    fRegexCharWidth = charSet == 4 ? 2 : 1;
    fRegexMatchMargin = std::max(1024, count);
    fLookBehindLength = 0;
    for (const char* group : {"(?<=", "(?<!"}) {
        const qsizetype at = plain.indexOf(QLatin1String(group));
        if (at < 0)
            continue;
        const qsizetype close = plain.indexOf(QLatin1Char(')'), at + 4);
        if (close >= 0)
            fLookBehindLength += int(close - at - 4);
    }
    // UTF-16 characters are two bytes: the margin before a window keeps the data's character alignment.
    if (fRegexCharWidth == 2)
        fLookBehindLength = (fLookBehindLength * 2 + 1) & ~1;
    return 0;
}

int RFind::FindRegEx(MatchWindow& window, RFindSink& sink)
{
    int first = window.first;
    int last = window.last;
    const int direction = window.direction;
    const Rint64 position = window.position;
    const int readSize = window.readSize;
    const int wholeWordFlags = window.wholeWordFlags;
    const int leading = window.leading;
    const int trailing = window.trailing;
    if (!fRegex || !fRegion)
        return -1;
    const int w = fRegexCharWidth;
    const int dataEnd = leading + readSize + trailing;
    const unsigned char* buffer = fBuffer.data();
    first += leading;
    last += leading;
    int start = 0;
    int range = 0;
    if (direction > 0) {
        start = Even(first, w);
        range = Even(std::min(last + fRegexMatchMargin - w, dataEnd), w);
    } else {
        start = Even(first + fRegexMatchMargin - w, w);
        if (start >= dataEnd)
            start = dataEnd - w;
        range = Even(last + w, w);
    }
    OnigOptionType options = ONIG_OPTION_NONE;
    if (fRegexHasCaret && fEdit) {
        const Rint64 dataStart = position - leading;
        RLinefeeds* lines = fEdit->GetLinefeeds();
        const bool afterMark = fEdit->HasTextInterface() && fEdit->GetBOMSize() > 0 && dataStart == fEdit->GetBOMSize();
        if (!afterMark && dataStart > 0 && lines && !lines->IsBeginningOfLine(dataStart))
            options |= ONIG_OPTION_NOTBOL;
    }
    OnigRegion* region = fRegion;
    const auto* text = reinterpret_cast<const OnigUChar*>(buffer);
    for (;;) {
        if (direction > 0 ? start >= last : start <= last)
            return -1;
        const int found = onig_search_with_param(fRegex, text, text + dataEnd, text + start, text + range, region,
                                                 options, fMatchParam);
        if (found == ONIG_MISMATCH)
            return -1;
        if (found < 0) {
            fRegexSearchError = found;
            fRegexErrorText = ErrorText(found, nullptr);
            return kRegexFailed;
        }
        const int matchStart = region->beg[0];
        const int matchEnd = region->end[0];
        if (direction > 0 && matchStart >= last)
            return -1;
        if (direction < 0 && matchStart > first) {
            start = std::min(matchStart - w, Even(matchEnd - 2 * w, w));
            continue;
        }
        if (wholeWordFlags &&
            !CheckWholeWord(wholeWordFlags, matchEnd - matchStart, matchStart, buffer, dataEnd, fCharSet, fByteOrder)) {
            start = matchStart + (direction > 0 ? w : -w);
            continue;
        }
        const int length = matchEnd - matchStart;
        const int answer = sink.Hit(position + matchStart - leading, length);
        if (answer == RFindSink::kStop) {
            window.length = length;
            if (fCaptureReplace)
                BuildReplacementFromCaptureGroups(buffer, region);
            return matchStart - leading;
        }
        if (answer < 0)
            return answer;
        if (direction < 0) {
            start = matchStart - w;
        } else {
            start = matchStart + length + (length == 0 ? w : 0);
            if (start > last)
                window.overshoot = start - last;
        }
    }
}

int RFind::HasRegExCaptureGroup(const QString& replacement)
{
    const qsizetype size = replacement.size();
    for (qsizetype i = 0; i + 1 < size; ++i) {
        const QChar c = replacement[i];
        const QChar next = replacement[i + 1];
        if (c == QLatin1Char('$') && next == QLatin1Char('$')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\\') &&
            (next.isDigit() || (next == QLatin1Char('k') && i + 2 < size && replacement[i + 2] == QLatin1Char('<'))))
            return 1;
        if (c == QLatin1Char('$') && (next.isDigit() || next == QLatin1Char('{')))
            return 1;
    }
    return 0;
}

int RFind::ValueToHexRegExCapture(const QString& replacement, int type, std::vector<unsigned char>& out, int* length,
                                  int byteOrder, int documentCharSet)
{
    QString plain;
    const int suffix = ParseType(replacement, &plain, fFindOptions.fTypeSpecifiers);
    if (suffix >= 0)
        type = suffix;
    const int charSet = CalculateFindCharSet(documentCharSet, type);
    int used = 0;
    int runStart = -1;
    auto element = [&](std::initializer_list<unsigned char> bytes) {
        AppendBytes(out, used, bytes.begin(), int(bytes.size()), 256);
        runStart = -1;
    };
    auto literal = [&](const unsigned char* bytes, int count) {
        if (runStart < 0 || out[size_t(runStart)] + count > kCapMaxRun) {
            runStart = used;
            const unsigned char zero = 0;
            AppendBytes(out, used, &zero, 1, 256);
        }
        AppendBytes(out, used, bytes, count, 256);
        out[size_t(runStart)] = static_cast<unsigned char>(out[size_t(runStart)] + count);
    };
    const int size = int(plain.size());
    for (int i = 0; i < size;) {
        const QChar c = plain[i];
        const QChar next = i + 1 < size ? plain[i + 1] : QChar();
        if (c == QLatin1Char('$') && next == QLatin1Char('$')) {
            const unsigned char dollar = '$';
            literal(&dollar, 1);
            i += 2;
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('$')) {
            if (next.isDigit() && next.unicode() < 128) {
                element({kCapNumber, static_cast<unsigned char>(next.unicode() - '0')});
                i += 2;
                continue;
            }
            const int caseMode = next == QLatin1Char('U')   ? kCaseUpper
                                 : next == QLatin1Char('L') ? kCaseLower
                                 : next == QLatin1Char('u') ? kCaseCapital
                                 : next == QLatin1Char('E') ? kCaseEnd
                                                            : 0;
            if (caseMode) {
                element({static_cast<unsigned char>(caseMode)});
                i += 2;
                continue;
            }
            const bool named = (c == QLatin1Char('\\') && next == QLatin1Char('k') && i + 2 < size &&
                                plain[i + 2] == QLatin1Char('<')) ||
                               (c == QLatin1Char('$') && next == QLatin1Char('{'));
            if (named) {
                const int open = c == QLatin1Char('\\') ? i + 3 : i + 2;
                const qsizetype close =
                    plain.indexOf(c == QLatin1Char('\\') ? QLatin1Char('>') : QLatin1Char('}'), open);
                if (close > open) {
                    const QString name = plain.mid(open, close - open);
                    bool taken = false;
                    if (name[0].isDigit()) {
                        bool ok = false;
                        const int number = name.toInt(&ok);
                        if (ok && number >= 1 && number <= 255) {
                            element({kCapNumber, static_cast<unsigned char>(number)});
                            taken = true;
                        }
                    } else {
                        const QByteArray utf8 = name.toUtf8();
                        if (utf8.size() <= 255) {
                            element({kCapName, static_cast<unsigned char>(utf8.size())});
                            AppendBytes(out, used, reinterpret_cast<const unsigned char*>(utf8.constData()),
                                        int(utf8.size()), 256);
                            taken = true;
                        }
                    }
                    if (taken) {
                        i = int(close) + 1;
                        continue;
                    }
                }
            }
        }
        int count = 0;
        int chars = 0;
        std::unique_ptr<char[]> bytes(R_RegExCharToCString(type == kTypeHex ? 1 : 0, plain, i,
                                                           charSet < 0 ? 1 : charSet, byteOrder, &count, &chars));
        literal(reinterpret_cast<const unsigned char*>(bytes.get()), count);
        i += std::max(1, chars);
    }
    *length = used;
    return 0;
}

void RFind::BuildReplacementFromCaptureGroups(const unsigned char* window, OnigRegion* region)
{
    const unsigned char* replace = fReplaceBytes.data();
    int mode = kCaseEnd;
    fExpandedLength = 0;
    AllocateReplaceExpandedArray(fReplaceLength + 256, 0);
    for (int i = 0; i < fReplaceLength;) {
        const int kind = replace[i];
        if (kind >= kCaseEnd && kind <= kCaseUpper) {
            mode = kind;
            ++i;
            continue;
        }
        if (kind == kCapNumber || kind == kCapName) {
            int group = -1;
            QString reference;
            if (kind == kCapNumber) {
                group = replace[i + 1];
                reference = QString::number(group);
                i += 2;
                if (group >= region->num_regs)
                    group = -1;
            } else {
                const int n = replace[i + 1];
                const auto* name = reinterpret_cast<const OnigUChar*>(replace + i + 2);
                reference = QString::fromUtf8(reinterpret_cast<const char*>(name), n);
                group = onig_name_to_backref_number(fRegex, name, name + n, region);
                i += 2 + n;
            }
            if (group < 0) {
                if (fInvalidCapture.isEmpty())
                    fInvalidCapture = reference;
                continue;
            }
            const int begin = region->beg[group];
            const int end = region->end[group];
            if (begin < 0 || end <= begin)
                continue;
            const int from = fExpandedLength;
            AppendBytes(fExpandedReplace, fExpandedLength, window + begin, end - begin, 256);
            if (mode != kCaseEnd)
                ChangeReplacementCaptureGroupCase(from, mode);
            continue;
        }
        AppendBytes(fExpandedReplace, fExpandedLength, replace + i + 1, kind, 256);
        i += kind + 1;
    }
    if (fFindOptions.fPadWithZeros) {
        const int whole = region->end[0] - region->beg[0];
        if (fExpandedLength < whole) {
            AllocateReplaceExpandedArray(whole + 256, 1);
            std::fill(fExpandedReplace.begin() + fExpandedLength, fExpandedReplace.begin() + whole, 0);
            fExpandedLength = whole;
        }
    }
}

void RFind::ChangeReplacementCaptureGroupCase(int from, int mode)
{
    const int charSet = fCharSet < 0 ? 1 : fCharSet;
    QString text = R_CStringToQString(reinterpret_cast<const char*>(fExpandedReplace.data() + from), charSet,
                                      fExpandedLength - from, fByteOrder);
    if (mode == kCaseUpper) {
        text = text.toUpper();
    } else {
        text = text.toLower();
        if (mode == kCaseCapital && !text.isEmpty())
            text[0] = text[0].toUpper();
    }
    int count = 0;
    std::unique_ptr<char[]> bytes(R_QStringToCString(text, charSet, fByteOrder, &count, 0));
    fExpandedLength = from;
    AppendBytes(fExpandedReplace, fExpandedLength, reinterpret_cast<const unsigned char*>(bytes.get()), count, 256);
}

QString RFind::ConvertRegExCaptureHexBytesToStr(const unsigned char* replacement, int length) const
{
    QStringList parts;
    for (int i = 0; i < length;) {
        const int kind = replacement[i];
        switch (kind) {
        case kCapNumber:
            parts << QLatin1Char('\\') + QString::number(replacement[i + 1]);
            i += 2;
            break;
        case kCapName:
            parts << QLatin1Char('\\') +
                         QString::fromUtf8(reinterpret_cast<const char*>(replacement + i + 2), replacement[i + 1]);
            i += 2 + replacement[i + 1];
            break;
        case kCaseUpper:
            parts << QStringLiteral("\\U");
            ++i;
            break;
        case kCaseLower:
            parts << QStringLiteral("\\L");
            ++i;
            break;
        case kCaseCapital:
            parts << QStringLiteral("\\u");
            ++i;
            break;
        case kCaseEnd:
            parts << QStringLiteral("\\E");
            ++i;
            break;
        default:
            parts << R_ConvertHexBytesToStr(replacement + i + 1, kind, 2);
            i += kind + 1;
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}
