#pragma once

// An editor widget over a real file and, in text mode, its line index: the document side is the test adapter, so
// the widget reads the bytes it shows through OnGetHexData as in the program.

#include "EditorFixture.h"
#include "LinefeedsFixture.h"
#include "TestDocumentAdapter.h"

class EditorView : public LinefeedsFixture
{
protected:
    static void SetUpTestSuite() { LinefeedsFixture::SetUpTestSuite(); }

    void SetUp() override
    {
        LinefeedsFixture::SetUp();
        fEditor = std::make_unique<REditZyq>();
        fEditor->resize(800, 400);
        QFont font = TestFont();
        fEditor->SetEditorFont(&font);
        fEditor->SetCharSetID(kAnsiSet);
        fEditor->ResizeColumns();
        fEditor->ResizeControl();
    }

    void TearDown() override
    {
        fAdapter.reset();
        fEditor.reset();
        LinefeedsFixture::TearDown();
    }

    // Hex mode over the bytes.
    void OpenHex(const QByteArray& bytes)
    {
        fFile = OpenBytes(bytes);
        fAdapter = std::make_unique<TestDocumentAdapter>(fEditor.get(), fFile);
    }

    // Text mode over the bytes; with wrapColumns > 0 rows wrap at that many characters of the test font.
    void OpenText(const QByteArray& bytes, int wrapColumns = 0)
    {
        OpenHex(bytes);
        fIndex = Index(fFile, kAnsiSet);
        fIndex->SetMeasuringEditor(fEditor.get());
        if (wrapColumns > 0) {
            fIndex->SetWrapWidth(int((wrapColumns + 0.5) * fEditor->GetCharWidth()));
            fIndex->SetWordWrap(1);
        }
        fEditor->SetLinefeeds(fIndex);
        fEditor->SetTextMode(1);
        fEditor->ResizeControl();
    }

    std::unique_ptr<REditZyq> fEditor;
    std::unique_ptr<TestDocumentAdapter> fAdapter;
    RFile* fFile = nullptr;
    RLinefeeds* fIndex = nullptr;
};
