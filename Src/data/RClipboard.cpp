#include "RClipboard.h"

#include "RCache.h"
#include "RCharSet.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RFileViewBase.h"
#include "RImportPass.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RUtilCore.h"

#include <QFile>
#include <QTextCodec>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr Rint64 kChunk = 0x100000;

void OutOfMemory()
{
    R_ShowStatusWarning(QStringLiteral("Out of memory on clipboard operation."));
}

// A malloc'd byte buffer that reports allocation failure instead of throwing; what it releases is freed with
// free().
class ByteBuffer
{
public:
    ByteBuffer() = default;
    ~ByteBuffer() { std::free(fData); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    bool Reserve(Rint64 capacity)
    {
        if (capacity <= fCapacity)
            return true;
        void* grown = std::realloc(fData, size_t(capacity));
        if (!grown)
            return false;
        fData = static_cast<unsigned char*>(grown);
        fCapacity = capacity;
        return true;
    }
    bool Append(const char* bytes, Rint64 count)
    {
        if (fSize + count > fCapacity && !Reserve(std::max(fSize + count, fCapacity + fCapacity / 2)))
            return false;
        std::memcpy(fData + fSize, bytes, size_t(count));
        fSize += count;
        return true;
    }
    unsigned char* Data() const { return fData; }
    Rint64 Size() const { return fSize; }
    void SetSize(Rint64 size) { fSize = size; }
    unsigned char* Release()
    {
        unsigned char* data = fData;
        fData = nullptr;
        fSize = fCapacity = 0;
        return data;
    }
    void Swap(ByteBuffer& other)
    {
        std::swap(fData, other.fData);
        std::swap(fSize, other.fSize);
        std::swap(fCapacity, other.fCapacity);
    }

private:
    unsigned char* fData = nullptr;
    Rint64 fSize = 0;
    Rint64 fCapacity = 0;
};

// Converts the bytes from one character set to another in pieces, so that only the output is held whole. The
// converter states carry sequences split between pieces; an incomplete one at the end becomes U+FFFD. False when
// memory runs out.
bool ConvertCharSet(const unsigned char* in, Rint64 length, const RCharSet* from, int fromBig, const RCharSet* to,
                    int toBig, ByteBuffer& out)
{
    if (!out.Reserve(std::max<Rint64>(length, 1)))
        return false;
    // Byte-order marks are characters here: what was copied is rendered as it stands.
    QTextCodec::ConverterState decode(QTextCodec::IgnoreHeader);
    QTextCodec::ConverterState encode(QTextCodec::IgnoreHeader);
    for (Rint64 at = 0; at < length; at += kChunk) {
        const int n = int(std::min(kChunk, length - at));
        const QString text = from->ToUnicode(fromBig, reinterpret_cast<const char*>(in + at), n, &decode);
        const QByteArray bytes = to->FromUnicode(toBig, text.constData(), int(text.size()), &encode);
        if (!out.Append(bytes.constData(), bytes.size()))
            return false;
    }
    if (decode.remainingChars > 0) {
        const QChar replacement = QChar::ReplacementCharacter;
        const QByteArray bytes = to->FromUnicode(toBig, &replacement, 1, &encode);
        if (!out.Append(bytes.constData(), bytes.size()))
            return false;
    }
    return true;
}

// Reads up to count bytes from the start of file; the number read.
Rint64 ReadFromStart(RFile* file, unsigned char* buffer, Rint64 count)
{
    const int useCache = file->IsBigFile() ? 0 : 1;
    Rint64 done = 0;
    while (done < count) {
        const Rint64 n = std::min(kChunk, count - done);
        const Rint64 got = file->ReadBytes(done, n, buffer + done, useCache);
        if (got <= 0)
            break;
        done += got;
        if (got < n)
            break;
    }
    return done;
}

// Removes the file with the name when it goes out of scope.
class TempFileRemover
{
public:
    explicit TempFileRemover(const QString& name) : fName(QFile::encodeName(name)) {}
    ~TempFileRemover() { R_GetFileIO()->Unlink(fName.constData()); }
    TempFileRemover(const TempFileRemover&) = delete;
    TempFileRemover& operator=(const TempFileRemover&) = delete;

private:
    QByteArray fName;
};

} // namespace

RClipboard::RClipboard(QWidget* parent) : fParent(parent) {}

RClipboard::~RClipboard()
{
    ClearAllClipboards();
}

void RClipboard::AssertMainThread()
{
    Q_ASSERT(R_InMainThread());
}

void RClipboard::SetCurrentSlot(int slot)
{
    AssertMainThread();
    if (slot >= 0 && slot < kSlotCount)
        fCurrent = slot;
}

RFile* RClipboard::GetSlotFile(int slot) const
{
    if (slot < 0 || slot >= kSlotCount || fSlots[size_t(slot)].fileID < 0)
        return nullptr;
    return RFile::GetFileByID(fSlots[size_t(slot)].fileID);
}

int RClipboard::PromiseClipboardData(int copyFormat, RFileViewBase* window, int charSet, int byteOrder, int textFlag,
                                     double column, int conversionFormat)
{
    AssertMainThread();
    Slot& slot = CurrentSlot();
    slot.copyFormat = copyFormat;
    slot.sourceWindow = window;
    slot.charSet = charSet;
    slot.byteOrder = byteOrder;
    slot.textFlag = textFlag;
    slot.column = column;
    slot.conversionFormat = conversionFormat;
    return 0;
}

int RClipboard::ReadClipboardData(unsigned char** data, RFile** file, Rint64* size, int* charSet, int* byteOrder,
                                  double* column, QString& format)
{
    AssertMainThread();
    const Slot& slot = CurrentSlot();
    RFile* slotFile = GetSlotFile(fCurrent);
    *data = nullptr;
    *file = slotFile;
    *size = slotFile ? slotFile->GetSize() : 0;
    *charSet = slot.charSet;
    *byteOrder = slot.byteOrder;
    *column = slot.column;
    format = QStringLiteral("application/zyqeditor-binary");
    return 0;
}

int RClipboard::CopyDataToClipboardOnExit()
{
    AssertMainThread();
    RFile* file = GetSlotFile(kSystemSlot);
    if (!file)
        return -1;
    if (!gSettings->clipboardLeaveLargeOnExit && file->GetSize() >= kLargeExitSize)
        return 0;
    if (CheckLocalDataOnClipboard(kSystemSlot))
        CopyAllDataToClipboard();
    return 0;
}

RFile* RClipboard::GetCurrentClipboardFile()
{
    AssertMainThread();
    Slot& slot = CurrentSlot();
    if (RFile* file = GetSlotFile(fCurrent))
        return file;
    RFile* file = RFileFactory::NewFile(RFile::kClipboard, RFile::kDiskFile);
    slot.fileID = file->GetID();
    return file;
}

void RClipboard::ClearAllClipboards()
{
    AssertMainThread();
    for (int i = 0; i < kSlotCount; ++i) {
        delete GetSlotFile(i);
        fSlots[size_t(i)].fileID = -1;
    }
}

void RClipboard::RemoveEdit(RFileViewBase* window)
{
    AssertMainThread();
    for (Slot& slot : fSlots) {
        if (slot.sourceWindow == window)
            slot.sourceWindow = nullptr;
    }
    // Another program asking for the selection later must not reach a closed window.
    if (window && GetSelectionOwner() == window)
        SetSelectionOwner(nullptr);
}

int RClipboard::UnlinkClipboards()
{
    AssertMainThread();
    // Unlinking may trim undo history and so destroy stores that are open files: the other files are kept by id
    // and looked up again before each use, never held as pointers across it. The clipboard files are our own.
    std::vector<RFile*> clipboards;
    std::vector<std::pair<int, uint8_t>> others; // id, closing flag before
    Rint64 total = 0;
    RFile::ForEachOpenFile([&](RFile* file) {
        if (file->GetType() == RFile::kClipboard) {
            clipboards.push_back(file);
        } else {
            others.emplace_back(file->GetID(), file->IsClosing());
            // A closing file counts no bytes and is skipped by unlinking: only clipboard files copy.
            file->SetClosing(1);
        }
        return true;
    });
    RFile::ForEachOpenFile([&](RFile* file) {
        if (file->GetType() != RFile::kClipboard)
            total += file->BytesToUnlinkFile();
        return true;
    });
    if (total > 0) {
        R_ShowStatusMessage(QStringLiteral("Closing files..."));
        RProgress* progress = RProgress::FindProgress();
        if (progress)
            progress->PushProgress(total, true, true, false);
        for (const auto& [id, wasClosing] : others) {
            for (RFile* clipboard : clipboards)
                clipboard->UnlinkFileID(id, progress);
        }
        if (progress)
            progress->PopProgress();
        R_ClearStatusMessage();
        if (gCache)
            gCache->CalculateUsedRanges();
    }
    for (const auto& [id, wasClosing] : others) {
        if (RFile* file = RFile::GetFileByID(id))
            file->SetClosing(wasClosing);
    }
    return 0;
}

RFile* RClipboard::ClipboardImportData(RFile* source, const unsigned char* data, int size, int importFormat)
{
    AssertMainThread();
    // The name is only a suggestion: the file is made exclusively and private, so nothing planted under the name
    // meanwhile is written to or read back.
    QString name;
    int fd = -1;
    RFileIO* io = R_GetFileIO();
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        name = gSettings->GetTempFile(std::max(size, 0));
        if (name.isEmpty())
            break;
        fd = io->Open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        R_ShowStatusWarning(
            QStringLiteral("Could not create temporary file in clipboard operation. Operation failed."));
        return nullptr;
    }
    TempFileRemover remover(name);

    bool written = true;
    if (source) {
        std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size_t(kChunk)]);
        Rint64 done = 0;
        const Rint64 total = std::min<Rint64>(size, source->GetSize());
        while (buffer && done < total) {
            const Rint64 got = source->ReadBytes(done, std::min(kChunk, total - done), buffer.get(), 1);
            if (got <= 0 || R_PWriteFully(fd, buffer.get(), got, done) != got)
                break;
            done += got;
        }
        written = done >= 1 && done == total;
    } else if (size > 0) {
        written = data && R_PWriteFully(fd, data, size, 0) == size;
    }
    io->Close(fd);
    if (!written) {
        R_ShowStatusWarning(
            QStringLiteral("Error writing to temporary file in clipboard operation. Operation failed."));
        return nullptr;
    }

    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    const int result = RImportPass::ImportData(importFormat, name, target.get());
    if (result < 0) {
        if (result == -2)
            R_ShowStatusWarning(QStringLiteral("Clipboard did not contain any valid data to import."));
        else if (result == -1)
            R_ShowStatusWarning(QStringLiteral("Clipboard temporary file could not be opened. Error on clipboard "
                                               "operation."));
        else if (result == -3)
            R_ShowStatusWarning(QStringLiteral("Unknown data format for clipboard data."));
        return nullptr;
    }
    if (result == 0) {
        R_ShowStatusMessage(RFile::OpMessage("Imported", target->GetSize(), 0));
    } else if (result > 20000000) {
        R_ShowStatusWarning(QStringLiteral("Line length was not divisible for 4 on line %1 of clipboard data. Data "
                                           "may be imported incorrectly.")
                                .arg(result - 20000000));
    } else if (result > 10000000) {
        R_ShowStatusWarning(
            QStringLiteral("Invalid checksum detected on line %1 of clipboard data.").arg(result - 10000000));
    } else {
        R_ShowStatusWarning(QStringLiteral("Invalid text bytes detected on line %1 of clipboard data.").arg(result));
    }
    return target.release();
}

unsigned char* RClipboard::ClipboardConvertData(int exportFormat, RFile* file, const unsigned char* data, Rint64 size,
                                                int importFormat, Rint64* outSize, int fromCharSet, int fromByteOrder,
                                                int toCharSet, int toByteOrder, RFileViewBase* window)
{
    AssertMainThread();
    if (outSize)
        *outSize = 0;
    Rint64 working = std::min(file ? file->GetSize() : size, kMaxConvertSize);
    if (working <= 0 || (!file && !data))
        return nullptr;

    std::unique_ptr<RFile> exported;
    if (exportFormat != -1) {
        if (!file) {
            R_ShowStatusWarning(QStringLiteral("Unsupported operation on clipboard data. Operation failed."));
            return nullptr;
        }
        if (window) {
            exported.reset(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
            const Rint64 count = size > 0 ? std::min(size, file->GetSize()) : file->GetSize();
            if (window->ExportToFile(file, 0, count, exportFormat, exported.get()) < 0)
                return nullptr;
            file = exported.get();
            fromCharSet = 20; // the export writes UTF-8 text
            working = std::min(file->GetSize(), kMaxConvertSize);
        }
    }

    std::unique_ptr<RFile> decoded;
    if (importFormat != -1) {
        decoded.reset(ClipboardImportData(file, file ? nullptr : data, int(working), importFormat));
        if (!decoded)
            return nullptr;
        working = std::min(decoded->GetSize(), kMaxConvertSize);
        toCharSet = -1; // decoded bytes are bytes, not text
    }

    ByteBuffer buffer;
    if (!buffer.Reserve(std::max<Rint64>(working, 1))) {
        OutOfMemory();
        return nullptr;
    }
    Rint64 length = working;
    if (RFile* from = decoded ? decoded.get() : file) {
        length = ReadFromStart(from, buffer.Data(), working);
        if (length < 1)
            R_ShowStatusWarning(QStringLiteral("Problem occurred reading data on clipboard operation."));
    } else {
        std::memcpy(buffer.Data(), data, size_t(length));
    }
    buffer.SetSize(length);

    if (length > 0 && fromCharSet != -1 && toCharSet != -1 &&
        (fromCharSet != toCharSet || fromByteOrder != toByteOrder)) {
        const RCharSet* from = RCharSet::LocateCharSet(fromCharSet, 1);
        const RCharSet* to = RCharSet::LocateCharSet(toCharSet, 1);
        if (from && to) {
            ByteBuffer converted;
            if (!ConvertCharSet(buffer.Data(), length, from, fromByteOrder, to, toByteOrder, converted)) {
                OutOfMemory();
                return nullptr;
            }
            buffer.Swap(converted);
            length = buffer.Size();
        }
    }

    if (length < 1)
        return nullptr;
    if (outSize)
        *outSize = length;
    return buffer.Release();
}
