#include "RLazyMimeData.h"

#include "RClipboardGeneric.h"

const QString RLazyMimeData::kBinaryFormat = QStringLiteral("application/zyqeditor-binary");
const QString RLazyMimeData::kTextFormat = QStringLiteral("text/plain");

RLazyMimeData::RLazyMimeData(RClipboardGeneric* clipboard, int slot) : fClipboard(clipboard), fSlot(slot) {}

bool RLazyMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == kBinaryFormat || mimeType == kTextFormat;
}

QStringList RLazyMimeData::formats() const
{
    return {kBinaryFormat, kTextFormat};
}

QVariant RLazyMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (mimeType != kTextFormat || !fClipboard)
        return QVariant();
    return fClipboard->RetrieveData(fSlot);
}
