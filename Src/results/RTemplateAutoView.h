#pragma once

#include "RListInt.h"
#include "RTemplateView.h"

#include <memory>

class RDisasmProvider;
class QStyleOptionViewItem;
class TFormEdit;

// The inspector's grid: the bytes at the active document's cursor (or selection start) decoded as every basic type
// at once, one row each, any of them typed over to overwrite the bytes. With a custom inspector template it shows
// that template's results instead, as the results grid does (builtIn 0). All rows decode from one buffer of at most
// 256 bytes, read once per change of document, position or byte order, at the first cell painted after it.
// Main thread only.
class RTemplateAutoView : public RTemplateView
{
    Q_OBJECT

public:
    // Row type codes beyond the basic types 0 to 16 and the instruction (17).
    enum : int
    {
        kRowInstruction = 17,
        kRowBinary = 40,
        kRowGUID = 41,
        kRowString = 100
    };
    static constexpr int kBufferSize = 256;
    static constexpr int kRowCount = 24;

    explicit RTemplateAutoView(QWidget* parent = nullptr);
    ~RTemplateAutoView() override;

    void SetIsAutoInspector(int builtIn);
    int IsAutoInspector() const { return fBuiltIn; }
    void InstallAutoModel();
    // The document's cursor, selection or byte order changed: 0.
    int UpdateAutoInspector(TFormEdit* document, int byteOrder);
    void ReadAutoData();

    int GetAutoType(int row) const;
    int GetAutoSize(int row);
    bool IsAutoCellEditable(int column, int row);
    QString GetAutoCell(int column, int row);
    QWidget* GetAutoEditor(QWidget* parent, const QStyleOptionViewItem& option, int column, int row);
    // Whether an edit was attempted.
    bool SetAutoCell(int column, int row, const QString& text);
    void ApplyAutoStringEdit(int column, int row, const QString& text);

    TFormEdit* GetAutoDocument() const { return fDocument; }
    Rint64 GetAutoPosition() const { return fPosition; }
    int GetBytesRead() const { return fBytesRead; }
    // How often the buffer was filled from a file.
    int GetReadCount() const { return fReadCount; }

public slots:
    void Refresh() override;
    void On_AutoCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnsureRead();
    // Overwrites count bytes at the position with undo type 6 and says so; false when the file refused.
    bool WriteAutoBytes(const unsigned char* bytes, int count);
    void ReportEdited(Rint64 count, int undoType);
    int CharSetID() const;

    int fBuiltIn = 0;
    RListInt fRowTypes;
    RListInt fRowModes;
    TFormEdit* fDocument = nullptr; // not owned
    Rint64 fPosition = 0;
    int fByteOrder = 0;
    unsigned char fBuffer[kBufferSize + 2] = {};
    int fBytesRead = 0;
    bool fDirty = true;
    // A refresh came while the grid was hidden: it resets its model once shown.
    bool fResetPending = false;
    Rint64 fSelectionStart = 0;
    std::unique_ptr<RDisasmProvider> fDisassembler;
    int fReadCount = 0;
};
