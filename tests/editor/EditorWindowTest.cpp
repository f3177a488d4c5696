#include "EditorFixture.h"
#include "LinefeedsFixture.h"
#include "TestDocumentAdapter.h"

#include <QApplication>
#include <QMainWindow>

namespace {

// The widget in a main window, answered by a document over a real file.
class EditorCoreWindow : public LinefeedsFixture
{
protected:
    void SetUp() override
    {
        LinefeedsFixture::SetUp();
        fFile = OpenBytes(QByteArray("0123456789abcdefGHIJKLMNOPQRSTUV"));
        fEditor = new REditZyq(&fWindow);
        QFont font = TestFont();
        fEditor->SetEditorFont(&font);
        fEditor->SetCharSetID(kAnsiSet);
        fDocument = std::make_unique<TestDocumentAdapter>(fEditor, fFile);
        fWindow.setCentralWidget(fEditor);
        fWindow.resize(900, 400);
        fWindow.show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        fWindow.close();
        fDocument.reset();
        LinefeedsFixture::TearDown();
    }

    QByteArray Bytes()
    {
        QByteArray bytes(int(fFile->GetSize()), 0);
        fFile->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    QMainWindow fWindow;
    REditZyq* fEditor = nullptr; // owned by the window
    RFile* fFile = nullptr;
    std::unique_ptr<TestDocumentAdapter> fDocument;
};

TEST_F(EditorCoreWindow, ShowingAndResizingLayTheWidgetOut)
{
    ASSERT_TRUE(fEditor->isVisible());
    EXPECT_EQ(fEditor->GetDocument(), fDocument.get());
    EXPECT_EQ(fEditor->GetDataSize(), 32);
    EXPECT_EQ(fEditor->GetNumHexLines(), 2);
    EXPECT_GE(fDocument->resizes, 1);
    const int before = fDocument->resizes;
    fWindow.resize(1200, 600);
    QApplication::processEvents();
    EXPECT_GT(fDocument->resizes, before);
    EXPECT_EQ(fEditor->GetNumRows(), fEditor->height() / fEditor->GetRowHeight());
    EXPECT_EQ(fEditor->GetSpareWidth(), fEditor->width() - fEditor->GetAddressWidth() - fEditor->GetContentWidth());
    // With automatic width the bytes per line follow the window.
    fEditor->SetAutoWidth(true);
    const int wide = fEditor->GetDataWidth();
    fWindow.resize(500, 600);
    QApplication::processEvents();
    EXPECT_LT(fEditor->GetDataWidth(), wide);
    EXPECT_GE(fEditor->GetSpareWidth(), 0);
}

TEST_F(EditorCoreWindow, DocumentAnswersByteRequests)
{
    uchar data[20];
    RColor fore[20], back[20];
    // The shown widget asks for the bytes it paints as well; only these two requests are counted.
    const int before = fDocument->dataRequests;
    emit fEditor->OnGetHexData(14, 20, data, fore, back);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 18), QByteArray("efGHIJKLMNOPQRSTUV"));
    EXPECT_EQ(data[18], 0); // past the end
    EXPECT_EQ(fore[0], -1);
    EXPECT_EQ(back[19], -1);
    emit fEditor->OnGetHexData(0, 4, data, nullptr, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 4), QByteArray("0123"));
    EXPECT_EQ(fDocument->dataRequests - before, 2);
}

TEST_F(EditorCoreWindow, EditsGoThroughTheDocumentWithUndo)
{
    int count = 0;
    bool cancel = false;
    emit fEditor->OnEdit(1, 0, QChar(0xA), 0, count, cancel); // a first digit in insert mode starts a new byte
    EXPECT_FALSE(cancel);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Bytes().left(4), QByteArray("0\xA0"
                                          "12"));
    EXPECT_EQ(fEditor->GetDataSize(), 33);
    emit fEditor->OnEdit(1, 1, QChar(0x5), 0, count, cancel); // the second digit changes it
    EXPECT_EQ(Bytes().left(4), QByteArray("0\xA5"
                                          "12"));
    emit fEditor->OnEdit(3, 0, QLatin1Char('Z'), 1, count, cancel); // typed character, insert mode
    EXPECT_EQ(Bytes().left(5), QByteArray("0\xA5"
                                          "1Z2"));
    EXPECT_EQ(fEditor->GetDataSize(), 34);
    emit fEditor->OnDelete(1, 0); // the byte at the cursor
    EXPECT_EQ(Bytes().left(4), QByteArray("\xA5"
                                          "1Z2"));
    EXPECT_EQ(fEditor->GetDataSize(), 33);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fDocument->Undo(), 1) << i;
    }
    EXPECT_EQ(Bytes(), QByteArray("0123456789abcdefGHIJKLMNOPQRSTUV"));
    EXPECT_EQ(fEditor->GetDataSize(), 32);

    {
        REditOptions options = fEditor->GetOptions();
        options.fInsertMode = 0;
        fEditor->SetOptions(options);
    }
    emit fEditor->OnEdit(0, 0, QChar(3), 2, count, cancel); // octal top digit over '0' (0x30)
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Bytes().left(2), QByteArray("\xF0"
                                          "1"));
    EXPECT_EQ(fEditor->GetDataSize(), 32);

    fFile->SetReadOnly(1);
    emit fEditor->OnEdit(1, 0, QChar(7), 0, count, cancel);
    EXPECT_TRUE(cancel) << "a read-only file refuses the edit";
    EXPECT_EQ(Bytes().left(2), QByteArray("\xF0"
                                          "1"));
}

} // namespace
