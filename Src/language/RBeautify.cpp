#include "RBeautify.h"

#include "RBeautifyLibrary.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RUtilCharBuffer.h"
#include "RUtilCore.h"

#include <memory>

namespace {

// Above this many bytes the user sees that a format is running.
constexpr Rint64 kWaitCursorBytes = 99999;
// Edits of a run are parts of the run's one undo step.
constexpr int kUndoPart = 0;

std::unique_ptr<RBeautifyLibrary> LoadLibrary(int mode)
{
    const RBeautifyLibraryLoader loader = R_GetBeautifyLibraryLoader();
    return loader ? loader(mode) : nullptr;
}

QByteArray Encode(const QString& text, int charSet, int bigEndian)
{
    int length = 0;
    std::unique_ptr<char[]> bytes(R_QStringToCString(text, charSet, bigEndian, &length, 0));
    return QByteArray(bytes.get(), length);
}

// The wait cursor is the main thread's; a format on the interpreter thread goes without.
class WaitCursor
{
public:
    explicit WaitCursor(bool wanted) : shown(wanted && R_InMainThread() && !R_IsWaitCursorShown())
    {
        if (shown)
            R_ShowWaitCursor();
    }
    ~WaitCursor()
    {
        if (shown)
            R_ShowNormalCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown;
};

} // namespace

QString RBeautify::GetLibraryName(int mode)
{
    switch (mode) {
    case 0: // C
    case 1: // C#
    case 3: // Java
    case 4: // JavaScript
    case 6: // Objective-C
        return QStringLiteral("astyle");
    case 2:
        return QStringLiteral("tidy-html");
    case 5:
        return QStringLiteral("rapidjson");
    case 7:
        return QStringLiteral("pugixml");
    default:
        return QString();
    }
}

int RBeautify::BeautifyString(int mode, int charSet, int bigEndian, const QByteArray& text, QByteArray* result)
{
    const std::unique_ptr<RBeautifyLibrary> library = LoadLibrary(mode);
    if (!library)
        return -1;
    QString formatted;
    if (!library->Format(options, R_CStringToQString(text.constData(), charSet, int(text.size()), bigEndian),
                         &formatted))
        return -1;
    *result = Encode(formatted, charSet, bigEndian);
    return 0;
}

int RBeautify::Beautify(int mode, RDocumentLink* document, Rint64 start, Rint64 size, Rint64* newSize, int showMessages)
{
    *newSize = 0;
    const std::unique_ptr<RBeautifyLibrary> library = LoadLibrary(mode);
    if (!library) {
        if (showMessages)
            R_ShowStatusWarning(QStringLiteral("Could not load %1 DLL.").arg(GetLibraryName(mode)));
        return kNoLibrary;
    }
    RFile* file = document ? document->GetFile() : nullptr;
    if (!file || file->IsReadOnly() || !file->CanInsertBytes())
        return -1;
    if (size <= 0)
        return 0;
    // A QByteArray holds at most 2 GiB; no source text comes near.
    if (start < 0 || size > 0x7FFFFFFF - 1 || start + size > file->GetSize())
        return -1;

    const WaitCursor wait(size > kWaitCursorBytes);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (file->ReadBytes(start, size, reinterpret_cast<unsigned char*>(bytes.data()), 1) != size)
        return -1;
    const int charSet = document->GetCharSetID();
    const int bigEndian = document->GetEndian();
    QString formatted;
    if (!library->Format(options, R_CStringToQString(bytes.constData(), charSet, int(size), bigEndian), &formatted))
        return -1;
    const QByteArray replacement = Encode(formatted, charSet, bigEndian);
    if (replacement == bytes) {
        *newSize = size;
        return kUnchanged;
    }
    if (file->DeleteBytes(start, size, kUndoPart) <= 0)
        return -1;
    if (!replacement.isEmpty() &&
        file->InsertBytes(start, replacement.size(), reinterpret_cast<const unsigned char*>(replacement.constData()),
                          -1, kUndoPart) <= 0)
        return -1;
    *newSize = replacement.size();
    return 0;
}
