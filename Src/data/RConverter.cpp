#include "RConverter.h"

#include "RCharSet.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileViewBase.h"
#include "RLinefeedKinds.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettingsStream.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr Rint64 kChunk = 8192;
// Every source byte may become up to 4 target bytes, and a unit carried over from the last chunk one more.
constexpr int kOutSize = 4 * int(kChunk) + 4;

// One conversion into a scratch file. Output collects in a fixed buffer that goes into the pre-sized scratch file
// once per chunk.
//
// The last unit of a chunk that is not the last waits for the next chunk when it is a high surrogate, so that a
// pair split between chunks is encoded whole, or (with linefeed conversion) a CR, so that a CR LF split between
// chunks is one linefeed. So no look-ahead is decoded with a copy of the decoder state, and no encoder call ends
// inside a character.
class ScratchConversion
{
public:
    ScratchConversion(const RCharSet* source, const RCharSet* target, int targetBigEndian, int linefeedKind,
                      int replacement)
        : fSourceID(source->fID), fTarget(target), fTargetBigEndian(targetBigEndian), fLimit128(target->fLimit128 != 0),
          fOut(new unsigned char[kOutSize])
    {
        if (linefeedKind != 0)
            GetLinefeedBytesToInsert(linefeedKind, targetBigEndian, fLinefeed, &fLinefeedLength);
        const QChar character(static_cast<char16_t>(replacement & 0xFF));
        fReplacement = fTarget->FromUnicode(fTargetBigEndian, &character, 1, &fSpare);
    }

    // The scratch file, sized for the worst case by a fill, which costs no memory.
    bool Begin(Rint64 size)
    {
        fScratch.reset(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        if (!fScratch)
            return false;
        const Rint64 room = 4 * (size + 1);
        return fScratch->InsertBytes(0, room, nullptr, 0, -1) == room;
    }

    void Append(const unsigned char* bytes, Rint64 count)
    {
        if (fOutFill + count > kOutSize) {
            Flush();
            if (count > kOutSize) {
                Write(bytes, count);
                return;
            }
        }
        std::memcpy(fOut.get() + fOutFill, bytes, size_t(count));
        fOutFill += int(count);
    }
    void Append(const QByteArray& bytes)
    {
        Append(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    }

    // Decodes one chunk and converts its units; the final chunk also converts what was held back.
    void Decode(const RCharSet* source, int sourceBigEndian, const unsigned char* bytes, Rint64 count, bool final)
    {
        const QString text =
            source->ToUnicode(sourceBigEndian, reinterpret_cast<const char*>(bytes), int(count), &fDecoder);
        Convert(text, final);
        // A sequence cut off by the end of the range does not decode.
        if (final && fDecoder.remainingChars > 0)
            Append(fReplacement);
    }

    void Flush()
    {
        if (fOutFill > 0)
            Write(fOut.get(), fOutFill);
        fOutFill = 0;
    }

    // Trims the unused tail; the scratch file, or null after a failed write.
    std::unique_ptr<RFile> Finish()
    {
        Flush();
        if (fFailed)
            return nullptr;
        const Rint64 surplus = fScratch->GetSize() - fOutPosition;
        if (surplus > 0)
            fScratch->DeleteBytes(fOutPosition, surplus, -1);
        return std::move(fScratch);
    }

private:
    void Convert(const QString& text, bool final)
    {
        QString joined;
        const QChar* units = text.constData();
        qsizetype count = text.size();
        if (!fCarry.isEmpty()) {
            joined = fCarry + text;
            fCarry.clear();
            units = joined.constData();
            count = joined.size();
        }
        if (!final && count > 0) {
            const QChar last = units[count - 1];
            if (last.isHighSurrogate() || (fLinefeedLength > 0 && last.unicode() == 0x0D)) {
                fCarry = last;
                --count;
            }
        }

        if (fLinefeedLength == 0 && !fLimit128) {
            ConvertPlain(units, count);
            return;
        }
        qsizetype run = 0;
        qsizetype i = 0;
        while (i < count) {
            const char16_t unit = units[i].unicode();
            if (fLinefeedLength > 0) {
                const int n = IsLinefeed(fSourceID, unit, i + 1 < count ? units[i + 1].unicode() : 0);
                if (n > 0) {
                    EncodeRun(units + run, i - run);
                    Append(fLinefeed, fLinefeedLength);
                    i += n;
                    run = i;
                    continue;
                }
            }
            if (unit == 0 || unit == 0xFFFD || (fLimit128 && unit >= 128)) {
                EncodeRun(units + run, i - run);
                Append(fReplacement);
                // One replacement per character, also for a pair.
                const bool pair = QChar::isHighSurrogate(unit) && i + 1 < count && units[i + 1].isLowSurrogate();
                i += pair ? 2 : 1;
                run = i;
                continue;
            }
            ++i;
        }
        EncodeRun(units + run, count - run);
    }

    // Without linefeeds to convert or a 7-bit target only NUL and U+FFFD need a look: the library's vectorised
    // search finds them. Each search resumes where its last hit was used, so the text is scanned once per unit.
    void ConvertPlain(const QChar* units, qsizetype count)
    {
        const QStringView text(units, count);
        qsizetype nextNul = -1;
        qsizetype nextBad = -1;
        qsizetype run = 0;
        while (run < count) {
            if (nextNul != count && nextNul < run) {
                nextNul = text.indexOf(QChar(0), run);
                if (nextNul < 0)
                    nextNul = count;
            }
            if (nextBad != count && nextBad < run) {
                nextBad = text.indexOf(QChar(QChar::ReplacementCharacter), run);
                if (nextBad < 0)
                    nextBad = count;
            }
            const qsizetype special = std::min(nextNul, nextBad);
            EncodeRun(units + run, special - run);
            if (special == count)
                break;
            Append(fReplacement);
            run = special + 1;
        }
    }

    // Encodes a run of ordinary units in one call; when the encoder met characters the target cannot hold, the
    // run is encoded again character by character so that just those become the replacement.
    void EncodeRun(const QChar* units, qsizetype count)
    {
        if (count <= 0)
            return;
        // A run that ends in a high surrogate ends before something that is not its pair.
        if (units[count - 1].isHighSurrogate()) {
            EncodeRun(units, count - 1);
            Append(fReplacement);
            return;
        }
        const int invalid = fEncoder.invalidChars;
        const QByteArray bytes = fTarget->FromUnicode(fTargetBigEndian, units, int(count), &fEncoder);
        if (fEncoder.invalidChars == invalid)
            Append(bytes);
        else
            EncodeEach(units, count);
    }

    void EncodeEach(const QChar* units, qsizetype count)
    {
        qsizetype i = 0;
        while (i < count) {
            qsizetype length = 1;
            if (units[i].isHighSurrogate() && i + 1 < count && units[i + 1].isLowSurrogate()) {
                length = 2;
            } else if (units[i].isSurrogate()) {
                Append(fReplacement);
                ++i;
                continue;
            }
            const int invalid = fSpare.invalidChars;
            const QByteArray bytes = fTarget->FromUnicode(fTargetBigEndian, units + i, int(length), &fSpare);
            Append(fSpare.invalidChars == invalid ? bytes : fReplacement);
            i += length;
        }
    }

    // Into the pre-sized room first; anything beyond it (never for the codecs known) is inserted at the end.
    void Write(const unsigned char* bytes, Rint64 count)
    {
        if (fFailed)
            return;
        const Rint64 inPlace = std::clamp<Rint64>(fScratch->GetSize() - fOutPosition, 0, count);
        if (inPlace > 0 && fScratch->ChangeBytes(fOutPosition, inPlace, bytes, -1, -1) != inPlace)
            fFailed = true;
        if (count > inPlace &&
            fScratch->InsertBytes(fOutPosition + inPlace, count - inPlace, bytes + inPlace, -1, -1) != count - inPlace)
            fFailed = true;
        fOutPosition += count;
    }

    const int fSourceID;
    const RCharSet* const fTarget;
    const int fTargetBigEndian;
    const bool fLimit128;
    QTextCodec::ConverterState fDecoder;
    // Encoder states that take a leading U+FEFF as a character: the running one and a spare one for the
    // replacement and for characters encoded one at a time.
    QTextCodec::ConverterState fEncoder{QTextCodec::IgnoreHeader};
    QTextCodec::ConverterState fSpare{QTextCodec::IgnoreHeader};
    unsigned char fLinefeed[4] = {};
    int fLinefeedLength = 0;
    QByteArray fReplacement;
    QString fCarry;
    std::unique_ptr<unsigned char[]> fOut;
    int fOutFill = 0;
    std::unique_ptr<RFile> fScratch;
    Rint64 fOutPosition = 0;
    bool fFailed = false;
};

// Pops the progress level on every way out.
class ProgressLevel
{
public:
    explicit ProgressLevel(RProgress* progress) : fProgress(progress) {}
    ~ProgressLevel()
    {
        if (fProgress)
            fProgress->PopProgress();
    }
    ProgressLevel(const ProgressLevel&) = delete;
    ProgressLevel& operator=(const ProgressLevel&) = delete;

private:
    RProgress* fProgress;
};

} // namespace

int RConverter::Read(FILE* file, int version)
{
    fName.clear();
    fFlag = 1;
    fKind = 0;
    fEntries.clear();
    R_ReadString(&fName, file);
    R_ReadInt(&fFlag, file);
    if (version >= 5)
        R_ReadInt(&fKind, file);
    int count = 0;
    R_ReadInt(&count, file);
    // A damaged count must not spin on the end of the file.
    for (int i = 0; i < count && !std::feof(file) && !std::ferror(file); ++i) {
        RConverterRecord entry;
        R_ReadByte(&entry.byte1, file);
        R_ReadByte(&entry.byte2, file);
        R_ReadByte(&entry.byte3, file);
        unsigned short value = 0;
        R_ReadShort(&value, file);
        entry.value1 = value;
        value = 0;
        R_ReadShort(&value, file);
        entry.value2 = value;
        fEntries.push_back(entry);
    }
    return 0;
}

int RConverter::Write(FILE* file) const
{
    R_WriteString(fName, file);
    R_WriteInt(fFlag, file);
    R_WriteInt(fKind, file);
    R_WriteInt(int(fEntries.size()), file);
    for (const RConverterRecord& entry : fEntries) {
        R_WriteByte(entry.byte1, file);
        R_WriteByte(entry.byte2, file);
        R_WriteByte(entry.byte3, file);
        R_WriteShort(entry.value1, file);
        R_WriteShort(entry.value2, file);
    }
    return 0;
}

RConverter* RConverter::Copy() const
{
    auto* copy = new RConverter;
    copy->fName = fName;
    copy->fFlag = fFlag;
    copy->fKind = fKind;
    copy->fEntries = fEntries;
    return copy;
}

std::unique_ptr<RFile> RConverter::Convert(RFile* sourceFile, const unsigned char* sourceMemory, Rint64 start,
                                           Rint64 size, const RCharSet* sourceSet, int sourceBigEndian,
                                           const RCharSet* targetSet, int targetBigEndian, int linefeedKind,
                                           int replacement, int bomMode, int progress)
{
    if (!sourceSet || !targetSet || (!sourceFile && !sourceMemory))
        return nullptr;
    start = std::max<Rint64>(start, 0);
    if (sourceFile)
        size = std::min(size, sourceFile->GetSize() - start);
    size = std::max<Rint64>(size, 0);
    if (bomMode != 1 && size == 0)
        return nullptr;
    const bool atFileStart = start == 0;

    ScratchConversion job(sourceSet, targetSet, targetBigEndian, linefeedKind, replacement);
    const int useCache = sourceFile && sourceFile->IsBigFile() ? 0 : 1;
    auto read = [&](Rint64 position, Rint64 count, unsigned char* buffer) {
        if (sourceFile)
            sourceFile->ReadBytes(position, count, buffer, useCache);
        else
            std::memcpy(buffer, sourceMemory + position, size_t(count));
    };

    if (sourceSet->GetUnitSize() == 2)
        size &= ~Rint64(1);
    if (!job.Begin(size))
        return nullptr;

    if (bomMode != -1) {
        unsigned char mark[3] = {};
        const Rint64 got = std::min<Rint64>(3, size);
        if (got > 0)
            read(start, got, mark);
        // Whatever the source set: the mark tells.
        Rint64 skip = 0;
        if (got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
            skip = 3;
        else if ((got >= 3 && mark[0] == 0xFF && mark[1] == 0xFE) || (got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF))
            skip = 2;
        start += skip;
        size -= skip;
        if (bomMode == 1 && atFileStart) {
            unsigned char bom[3];
            const int length = targetSet->GetBOMBytes(bom, targetBigEndian);
            job.Append(bom, length);
        }
    }

    RProgress* levels = progress ? RProgress::StartProgress(size, true, true, false) : nullptr;
    ProgressLevel level(levels);
    unsigned char buffer[kChunk];
    while (size > 0) {
        const Rint64 count = std::min(size, kChunk);
        read(start, count, buffer);
        start += count;
        size -= count;
        job.Decode(sourceSet, sourceBigEndian, buffer, count, size == 0);
        if (levels) {
            levels->UpdateProgress(count);
            if (levels->ProgressCancelled())
                return nullptr;
        }
        job.Flush();
    }
    return job.Finish();
}

int RConverter::Convert(RFileViewBase* document, RFile* file, Rint64 start, Rint64 size, const RCharSet* sourceSet,
                        int sourceBigEndian, const RCharSet* targetSet, int targetBigEndian, int linefeedKind,
                        int replacement, int bomMode)
{
    if (!document || !file || !sourceSet || !targetSet)
        return -1;
    start = std::clamp<Rint64>(start, 0, file->GetSize());
    size = std::clamp<Rint64>(size, 0, file->GetSize() - start);
    if (size == 0 && bomMode != 1)
        return 0;
    if (targetSet->GetUnitSize() > sourceSet->GetUnitSize() && !file->CanInsertBytes()) {
        R_ShowError(QStringLiteral("Could not convert bytes to Unicode since bytes cannot be inserted into the file."));
        return -1;
    }
    if (targetSet->GetUnitSize() < sourceSet->GetUnitSize() && !file->CanInsertBytes()) {
        R_ShowError(
            QStringLiteral("Could not convert bytes from Unicode since bytes cannot be deleted from the file."));
        return -1;
    }
    // Refused before the work of converting rather than after it.
    if (file->CheckReadOnly(1))
        return -1;

    R_ShowStatusMessage(QStringLiteral("Converting file... (press Esc to cancel)"));
    std::unique_ptr<RFile> scratch = Convert(file, nullptr, start, size, sourceSet, sourceBigEndian, targetSet,
                                             targetBigEndian, linefeedKind, replacement, bomMode, 1);
    const int result = scratch ? document->InsertTempFile(scratch.release(), start, size, kUndoType, 0) : -1;
    R_ShowStatusMessage(QString());
    if (result < 0)
        return -1;
    return size > INT_MAX ? 1 : int(size);
}
