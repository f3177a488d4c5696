#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RNewFileOptions.h"

#include <QDir>
#include <QFileInfo>
#include <ostream>

namespace {

QByteArray Contents(RFile* file)
{
    QByteArray bytes(int(file->GetSize()), '\0');
    if (!bytes.isEmpty())
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

} // namespace

using NewDocument = OpenWindowFixture;

// Numbering takes the first name no open document has; files on disk do not count.
struct NumberingCase
{
    const char* label;
    std::vector<const char*> open;
    int kind;
    const char* expected;

    friend void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.label; }
};

class NewDocumentNumbering : public OpenWindowFixture, public ::testing::WithParamInterface<NumberingCase>
{
};

TEST_P(NewDocumentNumbering, TakesTheFirstFreeName)
{
    const NumberingCase& c = GetParam();
    for (const char* name : c.open) {
        RFile* file = RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile);
        ASSERT_EQ(file->Create(QString::fromLatin1(name), 0), 0);
        fWindow->CreateEditWindow(file, true);
    }
    TFormEdit* window = fWindow->MainDocumentNew()->CreateFile(c.kind, true);
    ASSERT_TRUE(window);
    EXPECT_EQ(gEdit, window);
    EXPECT_EQ(window->GetFile()->GetName(), QString::fromLatin1(c.expected));
    EXPECT_TRUE(window->GetFile()->IsNew());
    EXPECT_EQ(window->IsCalculator(), c.kind == 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(, NewDocumentNumbering,
                         ::testing::Values(NumberingCase{"FirstUntitled", {}, 0, "Untitled1"},
                                           NumberingCase{"GapIsFilled", {"Untitled1", "Untitled3"}, 0, "Untitled2"},
                                           NumberingCase{"OtherCaseIsFree", {"untitled1"}, 0, "Untitled1"},
                                           NumberingCase{"NextScript", {"Script1.zsc"}, 1, "Script2.zsc"},
                                           NumberingCase{"TemplateBesideScript", {"Script1.zsc"}, 2, "Template1.bt"},
                                           NumberingCase{"CalculatorNeverNumbered", {"Calculator"}, 3, "Calculator"}),
                         [](const ::testing::TestParamInfo<NumberingCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(NewDocument, NamesOnDiskDoNotCountAndNothingIsWritten)
{
    fDir.Write(QStringLiteral("Untitled1"), "x");
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fDir.Path(QString())));
    TFormEdit* window = fWindow->MainDocumentNew()->CreateFile(0, true);
    QDir::setCurrent(cwd);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetFile()->GetName(), QStringLiteral("Untitled1"));
    EXPECT_EQ(window->GetFile()->GetSize(), 0);
    EXPECT_EQ(QFileInfo(fDir.Path(QStringLiteral("Untitled1"))).size(), 1);
    EXPECT_EQ(QDir(fDir.Path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("Untitled1")});
}

// New scripts and templates start with their comment header, line feeds only, the cursor right after it on the
// header's last (empty) line.
struct HeaderCase
{
    int kind;
    int lines;
    const char* title;

    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.kind; }
};

class NewDocumentHeader : public OpenWindowFixture, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(NewDocumentHeader, StartsWithTheCommentHeader)
{
    const HeaderCase& c = GetParam();
    TFormEdit* window = fWindow->MainDocumentNew()->CreateFile(c.kind, true);
    ASSERT_TRUE(window);
    const QByteArray text = Contents(window->GetFile());
    EXPECT_FALSE(text.contains('\r'));
    // The editor counts the empty line after the last line feed, where the cursor stands.
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(window->GetNumLines(), c.lines);
    const QByteArray rule = "//" + QByteArray(48, '-');
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], QByteArray("//--- Zyq Editor v17.0.1 ") + c.title);
    EXPECT_EQ(lines[2], "//");
    EXPECT_EQ(lines[3], "//      File: ");
    EXPECT_EQ(lines[4], "//   Authors: ");
    EXPECT_EQ(lines[5], "//   Version: ");
    EXPECT_EQ(lines[6], "//   Purpose: ");
    EXPECT_EQ(lines[7], "//  Category: ");
    if (c.kind == 2) {
        EXPECT_EQ(lines[8], "// File Mask: ");
        EXPECT_EQ(lines[9], "//  ID Bytes: ");
    }
    EXPECT_EQ(lines[c.lines - 3], "//   History: ");
    EXPECT_EQ(lines[c.lines - 2], rule);
    EXPECT_EQ(window->GetCursorPos(), text.size());
    EXPECT_EQ(fWindow->MainDocumentNew()->InsertHeader(window->GetFile(), 0), 0);
}

INSTANTIATE_TEST_SUITE_P(, NewDocumentHeader,
                         ::testing::Values(HeaderCase{1, 11, "Script File"}, HeaderCase{2, 13, "Binary Template"}),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                             return std::to_string(info.param.kind);
                         });

TEST_F(NewDocument, FiltersAndKindsFromNames)
{
    EXPECT_EQ(RMainDocumentNew::GetFilter(), QStringLiteral("All Files (*)"));
    EXPECT_EQ(RMainDocumentNew::GetScriptFilter(), QStringLiteral("Zyq Script Files (*.zsc);;All Files (*)"));
    EXPECT_EQ(RMainDocumentNew::GetTemplateFilter(), QStringLiteral("Binary Templates (*.bt);;All Files (*)"));
    EXPECT_EQ(RMainDocumentNew::GetSyntaxFilter(), QStringLiteral("Syntax Files (*.syntaxzyq);;All Files (*)"));
    const std::pair<const char*, int> kinds[] = {{"Template9.bt", 2},   {"Script", 1},         {"template.bt", 0},
                                                 {"ScriptTemplate", 1}, {"TemplateScript", 2}, {"MyScript1.zsc", 0}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(RMainDocumentNew::CalculateFileTypeFromFilename(QString::fromLatin1(name)), kind) << name;
}

TEST_F(NewDocument, ConfiguredTypeTakesItsProfileAndWrap)
{
    auto* type = new RNewFileOptions;
    type->fName = QStringLiteral("New &Code File");
    type->fInterfaceID = 6; // "&Code"
    type->fSyntaxID = 31;
    type->fWordWrap = 1;
    gConfig->fNewFileOptions.Add(type);

    fWindow->MainDocumentNew()->ActivateNewFile(QStringLiteral("New &Nothing"));
    EXPECT_TRUE(gEditList.isEmpty());

    fWindow->MainDocumentNew()->ActivateNewFile(QStringLiteral("New &Code File"));
    ASSERT_TRUE(gEdit);
    EXPECT_EQ(gEdit->GetFile()->GetName(), QStringLiteral("Untitled1"));
    ASSERT_TRUE(gEdit->GetInterface());
    EXPECT_EQ(gEdit->GetInterface()->fName, QStringLiteral("&Code"));
    EXPECT_EQ(gEdit->GetSyntaxID(), 31);
    EXPECT_EQ(gEdit->GetWordWrap(), 1);

    // A profile asked for by a name that does not exist changes nothing.
    EXPECT_EQ(fWindow->MainDocumentNew()->CreateFileWithInterface(QStringLiteral("No Such Profile"), false), -1);
    EXPECT_EQ(gEdit->GetFile()->GetName(), QStringLiteral("Untitled2"));
    EXPECT_EQ(fWindow->MainDocumentNew()->CreateFileWithInterface(QStringLiteral("Hex"), false), 0);
    EXPECT_EQ(gEdit->GetInterface()->fName, QStringLiteral("&Hex"));
}
