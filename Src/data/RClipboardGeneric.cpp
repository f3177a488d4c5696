#include "RClipboardGeneric.h"

#include "RClipboardSystemPort.h"
#include "RFile.h"
#include "RFileViewBase.h"
#include "RLazyMimeData.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RUtilCharBuffer.h"

#include <QMimeData>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

RClipboardGeneric::RClipboardGeneric(QWidget* parent, RClipboardPort* port)
    : RClipboard(parent), fOwnPort(port ? nullptr : std::make_unique<RClipboardSystemPort>()),
      fPort(port ? port : fOwnPort.get())
{
}

RClipboardGeneric::~RClipboardGeneric()
{
    for (int i = 0; i < 2; ++i) {
        RLazyMimeData* promise = fPromises[i];
        if (!promise)
            continue;
        promise->Detach();
        const QClipboard::Mode mode = i == 0 ? QClipboard::Clipboard : QClipboard::Selection;
        // Left on the clipboard, it would still announce text that nobody can render any more.
        if (fPort->GetMimeData(mode) == promise)
            fPort->SetMimeData(nullptr, mode);
    }
}

int RClipboardGeneric::CheckLocalDataOnClipboard(int slot)
{
    AssertMainThread();
    const QClipboard::Mode mode = ModeOf(slot);
    if (mode == QClipboard::Selection && !fPort->SupportsSelection())
        return 0;
    if (!fPort->Owns(mode))
        return 0;
    const QMimeData* data = fPort->GetMimeData(mode);
    return data && data->hasFormat(RLazyMimeData::kBinaryFormat) ? 1 : 0;
}

QStringList RClipboardGeneric::ListAvailableFormats(int)
{
    AssertMainThread();
    const QClipboard::Mode mode = ModeOf(GetCurrentSlot());
    if (mode == QClipboard::Selection && !fPort->SupportsSelection())
        return QStringList();
    const QMimeData* data = fPort->GetMimeData(mode);
    return data ? data->formats() : QStringList();
}

int RClipboardGeneric::PromiseClipboardData(int copyFormat, RFileViewBase* window, int charSet, int byteOrder,
                                            int textFlag, double column, int conversionFormat)
{
    RClipboard::PromiseClipboardData(copyFormat, window, charSet, byteOrder, textFlag, column, conversionFormat);
    const int slot = GetCurrentSlot();
    if (slot != kSystemSlot && slot != kSelectionSlot)
        return 0;
    const QClipboard::Mode mode = ModeOf(slot);
    if (mode == QClipboard::Selection && !fPort->SupportsSelection())
        return 0;
    // Only a promise: rendering waits until another program asks.
    auto* promise = new RLazyMimeData(this, slot);
    fPromises[mode == QClipboard::Selection ? 1 : 0] = promise;
    fPort->SetMimeData(promise, mode);
    return 0;
}

int RClipboardGeneric::ReadClipboardData(unsigned char** data, RFile** file, Rint64* size, int* charSet, int* byteOrder,
                                         double* column, QString& format)
{
    AssertMainThread();
    *data = nullptr;
    *file = nullptr;
    *size = 0;
    *column = 0;
    if (format == RLazyMimeData::kBinaryFormat)
        format.clear();
    const int slot = GetCurrentSlot();
    if ((slot != kSystemSlot && slot != kSelectionSlot) || CheckLocalDataOnClipboard(slot))
        return RClipboard::ReadClipboardData(data, file, size, charSet, byteOrder, column, format);

    const QClipboard::Mode mode = ModeOf(slot);
    if (mode == QClipboard::Selection && !fPort->SupportsSelection())
        return 0;
    if (format.isEmpty())
        format = RLazyMimeData::kTextFormat;
    if (format.startsWith(QLatin1String("application/x-qt-windows-mime")))
        return 0;
    const QMimeData* mime = fPort->GetMimeData(mode);
    if (!mime)
        return 0;
    const QByteArray bytes = mime->data(format);
    if (bytes.isEmpty())
        return 0;
    auto* copy = static_cast<unsigned char*>(std::malloc(size_t(bytes.size())));
    if (!copy) {
        R_ShowStatusWarning(QStringLiteral("Out of memory on clipboard operation."));
        return 0;
    }
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    *data = copy;
    *size = bytes.size();
    // Text of other programs is UTF-8, or UTF-16 when the second byte of an ASCII-looking start is zero.
    *charSet = bytes.size() > 2 && bytes[0] != 0 && bytes[1] == 0 ? 4 : 20;
    *byteOrder = 0;
    return 0;
}

int RClipboardGeneric::CopyAllDataToClipboard()
{
    AssertMainThread();
    const QVariant rendered = RetrieveData(kSystemSlot);
    const QByteArray text = rendered.toByteArray();
    if (text.isEmpty())
        return 0;
    // Plain data owns its bytes, so it outlives the program on the system clipboard.
    auto* data = new QMimeData;
    data->setData(RLazyMimeData::kTextFormat, text);
    fPort->SetMimeData(data, QClipboard::Clipboard);
    return 0;
}

void RClipboardGeneric::ReadSelectionOwnerData()
{
    AssertMainThread();
    const int saved = GetCurrentSlot();
    SetCurrentSlot(kSelectionSlot);
    RFile* target = GetCurrentClipboardFile();
    RFile* source = nullptr;
    if (fSelectionOwner) {
        // The owner's file: the one that counts the window among its views.
        for (RFile* file : RFile::GetOpenFiles()) {
            for (RFileViewBase* view : file->GetViews()) {
                if (view == fSelectionOwner)
                    source = file;
            }
        }
    }
    const Rint64 size = fSelectionOwner ? fSelectionOwner->GetSelSize() : 0;
    if (!source || size <= 0)
        target->ClearFile();
    else
        source->CopyToFile(fSelectionOwner->GetSelStart(), size, target, 1);
    SetCurrentSlot(saved);
}

bool RClipboardGeneric::ColumnRowsWithBreaks(RFile* file, const unsigned char* bytes, Rint64 size, Rint64 width,
                                             int charSet, int byteOrder, std::vector<unsigned char>& rows)
{
    if (width < 1 || size <= 0)
        return true;
    unsigned char linefeed[8] = {};
    int linefeedLength = 0;
    R_ASCIICharToBytes('\n', linefeed, &linefeedLength, charSet, byteOrder);
    try {
        rows.resize(size_t(size + (size - 1) / width * std::max(linefeedLength, 0)));
    } catch (const std::bad_alloc&) {
        R_ShowStatusWarning(QStringLiteral("Out of memory on clipboard operation."));
        return false;
    }
    unsigned char* out = rows.data();
    for (Rint64 at = 0; at < size; at += width) {
        if (at > 0) {
            std::memcpy(out, linefeed, size_t(std::max(linefeedLength, 0)));
            out += std::max(linefeedLength, 0);
        }
        const Rint64 count = std::min(width, size - at);
        if (!file) {
            std::memcpy(out, bytes + at, size_t(count));
        } else if (file->ReadBytes(at, count, out, 1) != count) {
            R_ShowStatusWarning(QStringLiteral("Problem occurred reading data on clipboard operation."));
            return false;
        }
        out += count;
    }
    return true;
}

QVariant RClipboardGeneric::RetrieveData(int slot)
{
    AssertMainThread();
    if (slot < 0 || slot >= kSlotCount)
        return QVariant();
    const bool limited = gSettings->clipboardLimitOn != 0;
    const Rint64 limit = gSettings->clipboardLimit;
    if (slot == kSelectionSlot) {
        if (fSelectionOwner && limited && fSelectionOwner->GetSelSize() > limit)
            return QVariant();
        ReadSelectionOwnerData();
    }
    RFile* file = GetSlotFile(slot);
    if (!file)
        return QVariant();
    if (limited && file->GetSize() > limit) {
        R_ShowStatusMessage(QStringLiteral("Clipboard operation cancelled since clipboard limit reached."));
        return QVariant();
    }
    const Slot& record = GetSlot(slot);
    // The primary selection is read from its owner as a plain range, so only the other slots hold column rows.
    const bool columnRows = slot != kSelectionSlot && record.column > 0;
    std::vector<unsigned char> rows;
    if (columnRows && !record.textFlag && record.conversionFormat == -1 &&
        !ColumnRowsWithBreaks(file, nullptr, file->GetSize(), Rint64(record.column), record.charSet, record.byteOrder,
                              rows))
        return QVariant();
    Rint64 length = 0;
    unsigned char* buffer =
        rows.empty() ? ClipboardConvertData(record.conversionFormat, file, nullptr, file->GetSize(), -1, &length,
                                            record.charSet, record.byteOrder, 20, 0, record.sourceWindow)
                     : ClipboardConvertData(-1, nullptr, rows.data(), Rint64(rows.size()), -1, &length, record.charSet,
                                            record.byteOrder, 20, 0, record.sourceWindow);
    if (!buffer)
        return QVariant();
    QVariant result;
    try {
        QByteArray text(reinterpret_cast<const char*>(buffer), qsizetype(length));
        // A row never holds a line break of its own: every break of a column copy ends a row, and other programs
        // get the platform's.
        if (columnRows && record.textFlag)
            text.replace("\r\n", "\n").replace('\r', '\n');
        result = text;
    } catch (const std::bad_alloc&) {
        R_ShowStatusWarning(QStringLiteral("Out of memory on clipboard operation."));
    }
    std::free(buffer);
    return result;
}
