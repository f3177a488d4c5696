// A text document's comment strings by language, and its whole-line read, write and insert services.

#include "DocumentFixture.h"
#include "QuietFrame.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RUndoStack.h"

#include <memory>
#include <string>

namespace {

QString NameOf(int id)
{
    switch (id) {
    case 1:
        return QStringLiteral("R&uby");
    case 2:
        return QStringLiteral("&HTML");
    case 3:
        return QStringLiteral("&Sql");
    case 4:
        return QStringLiteral("&Pascal");
    case 5:
        return QStringLiteral("Common &Lisp");
    default:
        return QString();
    }
}

class DocCommentLines : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_SetDocumentFrameLink(&fFrame);
        TFormEdit::SetSyntaxNameSource(&NameOf);
    }

    void TearDown() override
    {
        TFormEdit::SetSyntaxNameSource(nullptr);
        R_SetDocumentFrameLink(nullptr);
        DocumentFixture::TearDown();
    }

    TFormEdit* OpenText(const QByteArray& bytes, int text = 1)
    {
        fProfiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = fProfiles.back().get();
        profile->fID = text ? 2 : 1;
        profile->fTextMode = text;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = 1;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        RFile* file = OpenBytes(bytes);
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        return document;
    }

    static QByteArray Bytes(const TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    QuietFrame fFrame;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
};

TEST_F(DocCommentLines, CommentStringsComeFromTheLanguageName)
{
    struct Case
    {
        int syntax;        // 0: none
        const char* templ; // the active template
        const char *line, *start, *end;
    } cases[] = {
        {1, "", "#", "", ""},
        {2, "", "", "<!--", "-->"},
        {3, "", "-- ", "/*", "*/"},
        {4, "", "//", "{", "}"},
        {5, "", ";;", "", ""},
        {0, "/t/cpp.bt", "//", "/*", "*/"},
        {0, "/t/Python.bt", "#", "", ""},
        // An unknown language takes the C strings.
        {0, "", "//", "/*", "*/"},
    };
    TFormEdit* document = OpenText("x\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.syntax) + c.templ);
        document->SetSyntaxID(c.syntax ? c.syntax : -1, 0);
        document->SetActiveTemplate(QString::fromLatin1(c.templ));
        QString line = QStringLiteral("stale"), start = line, end = line;
        document->GetCommentStrs(line, start, end);
        EXPECT_EQ(QString::fromLatin1(c.line), line);
        EXPECT_EQ(QString::fromLatin1(c.start), start);
        EXPECT_EQ(QString::fromLatin1(c.end), end);
    }
}

TEST_F(DocCommentLines, ReadLineGivesTheBytesWithoutTheBreak)
{
    TFormEdit* document = OpenText("ab\r\ncdef\ng");
    unsigned char* buffer = nullptr;
    int capacity = 0;
    struct Expect
    {
        Rint64 line, position;
        const char* text;
        int linefeed;
    } lines[] = {{2, 9, "g", 0}, {0, 0, "ab", 2}, {1, 4, "cdef", 1}};
    for (const Expect& e : lines) {
        Rint64 position = -1;
        int length = -1, linefeed = -1;
        ASSERT_EQ(0, document->ReadLine(e.line, &position, &length, &buffer, &capacity, &linefeed));
        EXPECT_EQ(e.position, position);
        EXPECT_EQ(QByteArray(e.text), QByteArray(reinterpret_cast<char*>(buffer), length));
        EXPECT_EQ(e.linefeed, linefeed);
    }
    Rint64 position = 0;
    int length = 0, linefeed = 0;
    EXPECT_EQ(-1, document->ReadLine(7, &position, &length, &buffer, &capacity, &linefeed));
    delete[] buffer;
}

TEST_F(DocCommentLines, WriteLineReplacesTheTextAsOneUndoStep)
{
    TFormEdit* document = OpenText("0123456789\nnext\n");
    EXPECT_EQ(0, document->WriteLine(0, QString()));
    EXPECT_EQ(QByteArray("\nnext\n"), Bytes(document));
    document->EditorUndo();
    EXPECT_EQ(QByteArray("0123456789\nnext\n"), Bytes(document));

    EXPECT_EQ(0, document->WriteLine(1, QStringLiteral("longer line")));
    EXPECT_EQ(QByteArray("0123456789\nlonger line\n"), Bytes(document));
    EXPECT_EQ(-1, document->WriteLine(5, QStringLiteral("x")));
}

TEST_F(DocCommentLines, InsertLineAddsTheDocumentsBreak)
{
    TFormEdit* document = OpenText("a\r\nb\r\n");
    EXPECT_EQ(0, document->InsertLine(0, QStringLiteral("new")));
    EXPECT_EQ(QByteArray("new\r\na\r\nb\r\n"), Bytes(document));
    // No such line: nothing done.
    EXPECT_EQ(0, document->InsertLine(9, QStringLiteral("x")));
    EXPECT_EQ(QByteArray("new\r\na\r\nb\r\n"), Bytes(document));
    document->EditorUndo();
    EXPECT_EQ(QByteArray("a\r\nb\r\n"), Bytes(document));
}

TEST_F(DocCommentLines, SelectedLinesCountAColumnSelectionToTheNextLine)
{
    TFormEdit* document = OpenText("ab\ncd\nef\n");
    document->SetSelection(3, 3, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(1, document->GetNumSelectedLines());
    document->SetSelection(3, 3, 0, 2, 0, 20);
    ASSERT_TRUE(document->HasColumnSelection());
    EXPECT_EQ(2, document->GetNumSelectedLines());
    document->SetSelection(0, 0, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    EXPECT_EQ(0, document->GetNumSelectedLines());
}

} // namespace
