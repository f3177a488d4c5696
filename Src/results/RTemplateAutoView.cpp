#include "RTemplateAutoView.h"

#include "FormEdit.h"
#include "RAutoItemDelegate.h"
#include "RAutoTableModel.h"
#include "RConfig.h"
#include "RDisasmProvider.h"
#include "RDocumentFrameLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RTheme.h"
#include "RTypeNames.h"
#include "RUndoStack.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RUtilTyped.h"

#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr int kValueColumn = 1;
constexpr int kFormatDecimal = 1;
constexpr int kFormatBinary = 4;
constexpr int kUndoAutoInspector = 6;
constexpr int kUndoAutoInspectorInsert = 23;
constexpr int kUndoAutoInspectorDelete = 24;
constexpr int kEditorTextColor = 121;
constexpr int kEditorBaseColor = 122;

struct AutoRow
{
    int type;
    int mode; // the disassembler's architecture for instruction rows
    const char* name;
};

// The rows in the order the grid shows them; the names of the basic types come from their table.
constexpr AutoRow kRows[RTemplateAutoView::kRowCount] = {
    {RTemplateAutoView::kRowBinary, 0, "Binary"},
    {kTypeSignedByte, 0, nullptr},
    {kTypeUnsignedByte, 0, nullptr},
    {kTypeSignedShort, 0, nullptr},
    {kTypeUnsignedShort, 0, nullptr},
    {kTypeSignedInt, 0, nullptr},
    {kTypeUnsignedInt, 0, nullptr},
    {kTypeSignedInt64, 0, nullptr},
    {kTypeUnsignedInt64, 0, nullptr},
    {kTypeFloat, 0, nullptr},
    {kTypeDouble, 0, nullptr},
    {kTypeHalfFloat, 0, nullptr},
    {RTemplateAutoView::kRowString, 0, "String"},
    {kTypeDosDate, 0, nullptr},
    {kTypeDosTime, 0, nullptr},
    {kTypeFileTime, 0, nullptr},
    {kTypeOleTime, 0, nullptr},
    {kTypeTimeT, 0, nullptr},
    {kTypeTime64T, 0, nullptr},
    {RTemplateAutoView::kRowGUID, 0, "GUID"},
    {RTemplateAutoView::kRowInstruction, 2, "Opcode (X86-32)"},
    {RTemplateAutoView::kRowInstruction, 3, "Opcode (X86-64)"},
    {RTemplateAutoView::kRowInstruction, 4, "Opcode (ARM-32)"},
    {RTemplateAutoView::kRowInstruction, 5, "Opcode (ARM-64)"},
};

// Architectures whose instructions follow the document's byte order.
bool FollowsByteOrder(int mode)
{
    return mode == 4 || mode == 5;
}

// A GUID typed in full: 32 hexadecimal digits, with the usual braces, dashes and blanks between them. The parser
// accepts fewer digits and pads with zeros, which would overwrite 16 bytes with a value the user never typed.
bool IsCompleteGUID(const QString& text)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            ++digits;
        else if (c != QLatin1Char('{') && c != QLatin1Char('}') && c != QLatin1Char('-') && c != QLatin1Char(' '))
            return false;
    }
    return digits == 32;
}

} // namespace

RTemplateAutoView::RTemplateAutoView(QWidget* parent) : RTemplateView(parent)
{
    for (const AutoRow& row : kRows) {
        fRowTypes.Add(row.type);
        fRowModes.Add(row.mode);
    }
    if (RDisasmProviderFactory factory = R_GetDisasmProviderFactory())
        fDisassembler = factory();
}

RTemplateAutoView::~RTemplateAutoView() = default;

void RTemplateAutoView::SetIsAutoInspector(int builtIn)
{
    if ((fBuiltIn != 0) == (builtIn != 0))
        return;
    fBuiltIn = builtIn ? 1 : 0;
    if (fBuiltIn)
        InstallAutoModel();
    else
        InstallModel();
}

void RTemplateAutoView::InstallAutoModel()
{
    ShowOwnModel(new RAutoTableModel(this, this), new RAutoItemDelegate(this, this));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &RTemplateAutoView::On_AutoCurrentChanged);
}

// ---- Following the document ----

namespace {
int gSelecting = 0; // the view itself moves the document's cursor
} // namespace

int RTemplateAutoView::UpdateAutoInspector(TFormEdit* document, int byteOrder)
{
    if (gSelecting || IsBusy())
        return 0;
    Rint64 position = 0;
    Rint64 selectionStart = 0;
    if (document) {
        if (document->GetSelSize() > 0) {
            position = document->GetSelStart();
            if (!fBuiltIn)
                selectionStart = position;
        } else {
            position = document->GetCursorPos();
        }
    }
    if (document == fDocument && position == fPosition && byteOrder == fByteOrder && selectionStart == fSelectionStart)
        return 0;
    fDocument = document;
    fPosition = position;
    fByteOrder = byteOrder;
    fSelectionStart = selectionStart;
    Refresh();
    return 0;
}

void RTemplateAutoView::Refresh()
{
    if (!fBuiltIn) {
        RTemplateView::Refresh();
        return;
    }
    if (GetRefreshLater()) {
        QTimer::singleShot(0, this, &RTemplateView::On_Refresh);
        return;
    }
    fDirty = true;
    // A hidden grid paints nothing; resetting it on every cursor move cost more than the status fields.
    fResetPending = !isVisible();
    if (fResetPending)
        return;
    auto* own = qobject_cast<RAutoTableModel*>(model());
    if (!own)
        return;
    const QModelIndex current = currentIndex();
    own->Reset();
    if (current.isValid())
        setCurrentIndex(own->index(current.row(), current.column()));
}

void RTemplateAutoView::showEvent(QShowEvent* event)
{
    RTemplateView::showEvent(event);
    if (fResetPending)
        Refresh();
}

void RTemplateAutoView::ReadAutoData()
{
    if (fDocument != gEdit)
        return;
    fBytesRead = 0;
    RFile* file = fDocument ? fDocument->GetFile() : nullptr;
    if (file) {
        const Rint64 read = file->ReadBytes(fPosition, kBufferSize, fBuffer, 1);
        ++fReadCount;
        fBytesRead = int(std::max<Rint64>(read, 0));
        if (read >= 0) {
            fBuffer[fBytesRead] = 0;
            fBuffer[fBytesRead + 1] = 0;
        }
    }
    fDirty = false;
}

void RTemplateAutoView::EnsureRead()
{
    if (fDirty)
        ReadAutoData();
}

// ---- Cells ----

int RTemplateAutoView::GetAutoType(int row) const
{
    return row >= 0 && row < fRowTypes.GetCount() ? fRowTypes.Get(row) : 0;
}

int RTemplateAutoView::GetAutoSize(int row)
{
    const int type = GetAutoType(row);
    switch (type) {
    case kRowInstruction: {
        EnsureRead();
        const int mode = fRowModes.Get(row);
        if (!fDisassembler || fBytesRead <= 0)
            return 0;
        return fDisassembler->InstructionLength(fBuffer, std::min(fBytesRead, RDisasmProvider::kMaxInstructionBytes),
                                                mode, FollowsByteOrder(mode) ? fByteOrder : 0);
    }
    case kRowBinary:
        return 1;
    case kRowGUID:
        return 16;
    case kRowString:
        EnsureRead();
        return int(strnlen(reinterpret_cast<const char*>(fBuffer), size_t(std::max(fBytesRead, 0))));
    default:
        return gTypeSizes[type];
    }
}

bool RTemplateAutoView::IsAutoCellEditable(int column, int row)
{
    if (column != kValueColumn || !fDocument || fDocument != gEdit || GetAutoType(row) == kRowInstruction)
        return false;
    EnsureRead();
    return fBytesRead > 0 && fBytesRead >= GetAutoSize(row);
}

int RTemplateAutoView::CharSetID() const
{
    return gEdit ? gEdit->GetCharSetID() : 1;
}

QString RTemplateAutoView::GetAutoCell(int column, int row)
{
    if (row < 0 || row >= fRowTypes.GetCount())
        return QString();
    const int type = fRowTypes.Get(row);
    if (column == 0)
        return QString::fromLatin1(kRows[row].name ? kRows[row].name : gTypeNames[type]);
    // Only the active document's bytes are shown: another one's may be gone by now.
    if (column != kValueColumn || fDocument != gEdit)
        return QString();
    EnsureRead();
    if (fBytesRead < 1)
        return QString();
    const int format = GetDisplayFormat(kValueColumn);
    switch (type) {
    case kRowInstruction: {
        const int mode = fRowModes.Get(row);
        if (!fDisassembler)
            return QString();
        const Rint64 address = fDocument ? fDocument->LocalToVirtualAddress(fPosition) : fPosition;
        return fDisassembler->InstructionText(fBuffer, std::min(fBytesRead, RDisasmProvider::kMaxInstructionBytes),
                                              Ruint64(address), mode, FollowsByteOrder(mode) ? fByteOrder : 0);
    }
    case kRowBinary:
        return R_TypeToVariant(kTypeSignedByte, fBuffer, 1, nullptr, 0, kFormatBinary, 0, 0).toString();
    case kRowGUID:
        return fBytesRead < 16 ? QString() : R_GUIDToString(fBuffer);
    case kRowString:
        return R_CStringToQString(reinterpret_cast<const char*>(fBuffer), CharSetID(), GetAutoSize(row));
    default:
        if (fBytesRead < gTypeSizes[type])
            return QString();
        return R_TypeToVariant(type, fBuffer, gTypeSizes[type], nullptr, fByteOrder, format, 1,
                               gSettings->hexDisplayFormat)
            .toString();
    }
}

QWidget* RTemplateAutoView::GetAutoEditor(QWidget* parent, const QStyleOptionViewItem&, int column, int row)
{
    if (column != kValueColumn)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int type = GetAutoType(row);
    if (gConfig) {
        if (type == kTypeDosDate)
            editor->setInputMask(gConfig->GetDefaultDateMask());
        else if (type == kTypeDosTime)
            editor->setInputMask(gConfig->GetDefaultTimeMask());
        else if (type == kTypeFileTime || type == kTypeOleTime || type == kTypeTimeT || type == kTypeTime64T)
            editor->setInputMask(gConfig->GetDefaultDateTimeMask());
    }
    if (gTheme) {
        QPalette palette = editor->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Text, gTheme->GetQColor(kEditorTextColor));
            palette.setColor(group, QPalette::Base, gTheme->GetQColor(kEditorBaseColor));
        }
        editor->setPalette(palette);
    }
    return editor;
}

// ---- Edits ----

void RTemplateAutoView::ReportEdited(Rint64 count, int undoType)
{
    R_ShowStatusMessage(RFile::OpMessage("Edited", count, 0));
    RFile* file = fDocument ? fDocument->GetFile() : nullptr;
    if (!file)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
        if (RUndoStack* stack = file->GetUndoStack())
            stack->SetUndoType(undoType);
    }
    // The Edit menu names the step by its new type.
    fDocument->UpdateMenuEditUndo();
}

bool RTemplateAutoView::WriteAutoBytes(const unsigned char* bytes, int count)
{
    RFile* file = fDocument ? fDocument->GetFile() : nullptr;
    if (!file || count <= 0)
        return false;
    const Rint64 written = file->ChangeBytes(fPosition, count, bytes, 0, 1);
    if (written <= 0)
        return false;
    ReportEdited(written, kUndoAutoInspector);
    return true;
}

bool RTemplateAutoView::SetAutoCell(int column, int row, const QString& text)
{
    bool attempted = false;
    const int type = GetAutoType(row);
    EnsureRead();
    const bool sized = fBytesRead > 0 && fBytesRead >= GetAutoSize(row) && !text.isEmpty();
    if (column == kValueColumn && fDocument && type != kRowInstruction &&
        (sized || type == kRowString || type == kRowBinary || type == kRowGUID) && text != GetAutoCell(column, row)) {
        attempted = true;
        SetRefreshLater(1);
        if (type == kRowString) {
            ApplyAutoStringEdit(column, row, text);
        } else {
            unsigned char bytes[kTypeTextSize] = {};
            int size = 0;
            int result = 0;
            if (type == kRowGUID) {
                result = IsCompleteGUID(text) ? R_StringToGUID(text, bytes) : -1;
                size = 16;
            } else if (type == kRowBinary) {
                result = R_StringToType(text, kTypeUnsignedByte, bytes, &size, 0, kFormatBinary);
            } else {
                result = R_StringToType(text, type, bytes, &size, fByteOrder, kFormatDecimal);
            }
            if (result == -1)
                R_ShowStatusWarning(QStringLiteral("Invalid value '") + text + QStringLiteral("'."));
            else if (result == -2)
                R_ShowStatusWarning(QStringLiteral("Value out of range '") + text + QStringLiteral("'."));
            else if (fBytesRead >= size)
                WriteAutoBytes(bytes, size);
        }
        if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
            link->UpdateStatusBarValue();
        Refresh();
        SetRefreshLater(0);
    }
    setFocus(Qt::OtherFocusReason);
    if (model() && row >= 0 && row < model()->rowCount())
        setCurrentIndex(model()->index(row, column));
    return attempted;
}

void RTemplateAutoView::ApplyAutoStringEdit(int column, int row, const QString& text)
{
    RFile* file = fDocument ? fDocument->GetFile() : nullptr;
    if (!file)
        return;
    const QString oldText = GetAutoCell(column, row);
    const int charSet = CharSetID();
    int oldLength = 0;
    int newLength = 0;
    std::unique_ptr<char[]> oldBytes(R_QStringToCString(oldText, charSet, 0, &oldLength, 0));
    std::unique_ptr<char[]> newBytes(R_QStringToCString(text, charSet, 0, &newLength, 0));
    if (!oldBytes || !newBytes)
        return;
    const auto* oldData = reinterpret_cast<const unsigned char*>(oldBytes.get());
    const auto* newData = reinterpret_cast<const unsigned char*>(newBytes.get());
    int o = oldLength;
    int n = newLength;

    if (n == o) {
        while (n > 0 && oldData[n - 1] == newData[n - 1])
            --n;
        WriteAutoBytes(newData, n);
        return;
    }

    if (fDocument->GetInsertMode()) {
        while (o > 0 && n > 0 && oldData[o - 1] == newData[n - 1]) {
            --o;
            --n;
        }
        if (n > 0) {
            if (o > 0 && file->DeleteBytes(fPosition, o, 0) <= 0)
                return;
            if (file->InsertBytes(fPosition, n, newData, 0, 0) <= 0)
                return;
            file->MarkUndoEndRecord(kUndoAutoInspectorInsert);
            R_ShowStatusMessage(RFile::OpMessage("Edited", n, 0));
            fDocument->UpdateMenuEditUndo();
        } else if (o > 0) {
            if (file->DeleteBytes(fPosition, o, 1) <= 0)
                return;
            ReportEdited(o, kUndoAutoInspectorDelete);
        }
        return;
    }

    if (fPosition + n > file->GetSize()) {
        R_ShowStatusWarning(
            QStringLiteral("Editing string would cause file to be expanded. Enter insert mode to edit."));
        return;
    }
    std::vector<unsigned char> bytes(size_t(std::max(o, n)) + 1, 0);
    std::memcpy(bytes.data(), newData, size_t(n));
    int count = o;
    if (n > o) {
        // A string that filled the whole buffer had no terminator to keep; nor does one that ends the file.
        count = o <= kBufferSize - 2 && fPosition + n < file->GetSize() ? n + 1 : n;
    }
    WriteAutoBytes(bytes.data(), count);
}

void RTemplateAutoView::On_AutoCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (!gEdit || !hasFocus() || !current.isValid() || !fDocument)
        return;
    int size = GetAutoSize(current.row());
    if (fBytesRead < size || fBytesRead <= 0)
        size = 0;
    TFormEdit* document = gEdit;
    gSelecting = 1;
    document->ShowShadowCursor(size == 0 ? 1 : 0);
    document->SetSelection(fPosition, size, 1, -1, -1000000.0, -1000000.0);
    document->SetCursor(fPosition, 0, -1, 0, -1);
    gSelecting = 0;
}
