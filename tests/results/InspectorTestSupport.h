#pragma once

// The inspector's grid over real document windows, with a disassembler that answers by mode and byte order and a
// frame whose insert mode the test sets.

#include "GridTestSupport.h"
#include "RDisasmProvider.h"
#include "RTemplateAutoView.h"
#include "RUndoStack.h"

#include <QApplication>

// Names each instruction by its mode and byte order; mode 2 never decodes.
class ModeDisasm : public RDisasmProvider
{
public:
    int InstructionLength(const unsigned char*, int size, int mode, int) override
    {
        return mode == 2 ? 0 : std::min(size, mode);
    }
    QString InstructionText(const unsigned char*, int, Ruint64 address, int mode, int bigEndian) override
    {
        if (mode == 2)
            return QString();
        return QStringLiteral("m%1 e%2 @%3").arg(mode).arg(bigEndian).arg(address);
    }
    static std::unique_ptr<RDisasmProvider> Make() { return std::make_unique<ModeDisasm>(); }
};

class InsertModeFrame : public BroadcastFrame
{
public:
    int GetInsertMode() override { return insert; }
    int insert = 0;
};

class InspectorFixture : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        savedFactory = R_GetDisasmProviderFactory();
        R_SetDisasmProviderFactory(&ModeDisasm::Make);
        R_SetDocumentFrameLink(&insertFrame);
        view = std::make_unique<RTemplateAutoView>();
        view->SetIsInspector(1);
        view->AttachOptions(2, widths, formats, nullptr, &selectByCells, &wheel, nullptr);
        view->SetIsAutoInspector(1);
        view->resize(300, 700);
    }
    void TearDown() override
    {
        view.reset();
        gEdit = nullptr;
        R_SetDisasmProviderFactory(savedFactory);
        GridFixture::TearDown();
    }

    TFormEdit* OpenActive(const QByteArray& bytes)
    {
        TFormEdit* document = Open(bytes);
        gEdit = document;
        return document;
    }

    int RowOf(const char* name)
    {
        for (int row = 0; row < RTemplateAutoView::kRowCount; ++row)
            if (view->GetAutoCell(0, row) == QLatin1String(name))
                return row;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    QString Value(const char* name) { return view->GetAutoCell(1, RowOf(name)); }

    static QByteArray Bytes(TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
        return bytes;
    }
    static int UndoCount(TFormEdit* document) { return document->GetFile()->GetUndoStack()->GetUndoCount(); }
    static int LastUndoType(TFormEdit* document) { return document->GetFile()->GetUndoStack()->GetLastUndoType(); }

    int widths[7] = {100, 100, -1, -1, -1, -1, -1};
    int formats[7] = {-1, 1, -1, -1, -1, -1, -1};
    int selectByCells = 0;
    int wheel = 0;
    InsertModeFrame insertFrame;
    std::unique_ptr<RTemplateAutoView> view;
    RDisasmProviderFactory savedFactory = nullptr;
};
