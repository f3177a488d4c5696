// Insert File, Overwrite File, Import Hex and Export Hex of the main window, and the bridge's requests that reach
// them. File dialogs are answered through the dialog hook, message boxes closed as they come.

#include "ExecuteFixture.h"
#include "FormExport.h"
#include "HeldLineCount.h"
#include "RExport.h"
#include "RExportNames.h"
#include "RFileFactory.h"
#include "RImport.h"
#include "RImportExportCommands.h"
#include "RUndoStack.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QTimer>

namespace {

QByteArray Bytes(RFile* file)
{
    QByteArray bytes(int(file->GetSize()), '\0');
    if (!bytes.isEmpty())
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

QString LastUndoName(RFile* file)
{
    return RUndoStack::GetOpName(file->GetUndoStack()->GetLastUndoType());
}

class ImportExportCommands : public ExecuteFixture
{
protected:
    // Presses Export in the export dialog once it shows, after an optional change of its fields.
    void AnswerExport(std::function<void(TFormExport*)> change)
    {
        QTimer::singleShot(0, fWindow, [change] {
            if (!FormExport || !FormExport->isVisible()) {
                ADD_FAILURE() << "no export dialog";
                return;
            }
            if (change)
                change(FormExport);
            FormExport->ExportFile();
            if (FormExport->isVisible())
                FormExport->reject();
        });
    }
};

TEST_F(ImportExportCommands, OverwritePastTheEndAppendsAsOneStep)
{
    TFormEdit* window = Open(QStringLiteral("target.bin"), Counting(100));
    ASSERT_TRUE(window);
    const QString source = fDir.Write(QStringLiteral("ten.bin"), QByteArray(10, '\x77'));
    ASSERT_EQ(0, fWindow->InsertFile(window, source, 95, 1));
    RFile* file = window->GetFile();
    EXPECT_EQ(Counting(100).left(95) + QByteArray(10, '\x77'), Bytes(file));
    EXPECT_EQ(QStringLiteral("Overwrite File"), LastUndoName(file));
    EXPECT_EQ(95, window->GetSelStart());
    EXPECT_EQ(10, window->GetSelSize());
    file->Undo();
    EXPECT_EQ(Counting(100), Bytes(file));
}

TEST_F(ImportExportCommands, InsertSelectsTheBytesAndNamesTheUndo)
{
    TFormEdit* window = Open(QStringLiteral("target.bin"), Counting(8));
    ASSERT_TRUE(window);
    fChosen = {fDir.Write(QStringLiteral("three.bin"), "abc")};
    window->SetCursor(2, 0, -1, 0, -1);
    fWindow->ActionEditInsertFile->trigger();
    RFile* file = window->GetFile();
    EXPECT_EQ(Counting(8).left(2) + "abc" + Counting(8).mid(2), Bytes(file));
    EXPECT_EQ(2, window->GetSelStart());
    EXPECT_EQ(3, window->GetSelSize());
    EXPECT_EQ(QStringLiteral("Insert File"), LastUndoName(file));
    EXPECT_EQ(QStringLiteral("&Undo Insert File"), fWindow->ActionEditUndo->text());
    ASSERT_FALSE(fDialogs.empty());
    EXPECT_EQ(QStringLiteral("Insert File"), fDialogs.back().caption);
}

TEST_F(ImportExportCommands, EmptySourceIsRefused)
{
    TFormEdit* window = Open(QStringLiteral("target.bin"), Counting(8));
    ASSERT_TRUE(window);
    const QString empty = fDir.Write(QStringLiteral("empty.bin"), QByteArray());
    CloseBoxes();
    EXPECT_EQ(-1, fWindow->InsertFile(window, empty, 0, 0));
    EXPECT_EQ(-1, fWindow->InsertFile(window, empty, 0, 1));
    EXPECT_EQ(Counting(8), Bytes(window->GetFile()));
    ASSERT_EQ(2, BoxTexts().size());
    EXPECT_TRUE(BoxTexts()[0].contains(QStringLiteral("Cannot insert an empty file.")));
    EXPECT_TRUE(BoxTexts()[1].contains(QStringLiteral("Cannot overwrite an empty file.")));
    EXPECT_EQ(fWindow->FindFilePtr(empty, RFile::kTemporary), nullptr) << "the refused source is not kept open";
}

TEST_F(ImportExportCommands, ImportNamesAndReports)
{
    const QString data = fDir.Write(QStringLiteral("data.hex"), ":0400000001020304F2\n:00000001FF\n");
    TFormEdit* open = Open(QStringLiteral("data"), "x");
    ASSERT_TRUE(open);
    RDocumentLink* made = nullptr;
    EXPECT_EQ(0, fWindow->ImportFile(data, 4, 1, &made));
    ASSERT_TRUE(made);
    EXPECT_EQ(fDir.Path(QStringLiteral("data1")), made->GetFile()->GetName());
    EXPECT_EQ(QByteArray::fromHex("01020304"), Bytes(made->GetFile()));
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Imported Intel Hex"))) << Status().toStdString();

    struct Case
    {
        const char* name;
        QByteArray text;
        int type;
        int result;
        QString message;
    };
    const Case cases[] = {
        {"x.hex", ":0100000001FE\n:0100010002FC\n:01000200030A\n", 4, 10000003,
         QStringLiteral("Invalid checksum detected on line 3 of file 'x.hex'.")},
        {"none.txt", "zz\n", 0, -2, QStringLiteral("did not contain any data to import.")},
        {"odd.txt", "???\n", -1, -3, QStringLiteral("Unknown data format for file '")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fDir.Write(QLatin1String(c.name), c.text);
        const int before = OpenFileCount();
        EXPECT_EQ(c.result, fWindow->ImportFile(path, c.type, 1, nullptr));
        EXPECT_TRUE(Status().contains(c.message)) << Status().toStdString();
        if (c.result < 0) {
            EXPECT_EQ(before, OpenFileCount());
        }
    }
    CloseBoxes();
    EXPECT_EQ(-1, fWindow->ImportFile(fDir.Path(QStringLiteral("missing.hex")), 4, 1, nullptr));
    ASSERT_EQ(1, BoxTexts().size());
    EXPECT_TRUE(BoxTexts()[0].contains(QStringLiteral("File '") + fDir.Path(QStringLiteral("missing.hex")) +
                                       QStringLiteral("' could not be opened.")));
}

TEST_F(ImportExportCommands, ImportFilterIsKeptAndUsedForEveryFile)
{
    gConfig->fImportFormat = 5; // Intel Hex Code
    fChosen = {fDir.Write(QStringLiteral("a.txt"), ":0100000001FE\n"),
               fDir.Write(QStringLiteral("b.txt"), ":0100000002FD\n")};
    const int before = OpenFileCount();
    fWindow->ActionFileImportHex->trigger();
    EXPECT_EQ(before + 2, OpenFileCount());
    EXPECT_EQ(5, gConfig->fImportFormat);
    ASSERT_FALSE(fDialogs.empty());
    EXPECT_EQ(QStringLiteral("Import File"), fDialogs.back().caption);
}

TEST_F(ImportExportCommands, ExportWritesAndFailuresKeepTheOldFile)
{
    TFormEdit* window = Open(QStringLiteral("doc.bin"), Counting(64));
    ASSERT_TRUE(window);
    const QString target = fDir.Write(QStringLiteral("out.b64"), "keep me");
    gConfig->fExportFormat = 15;
    // Replacing is answered "&Yes"; error boxes are closed.
    CloseBoxes([](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("&Yes")) {
                button->click();
                return;
            }
        }
        PressEsc(box);
    });
    AnswerExport([&](TFormExport* dialog) {
        dialog->SetFileName(target);
        dialog->EditWidth->setValue(5);
    });
    fWindow->ActionFileExportHex->trigger();
    EXPECT_EQ("keep me", ReadAll(target));
    EXPECT_TRUE(BoxTexts().join(' ').contains(QStringLiteral("Bytes per row must be a multiple of 3.")));

    AnswerExport([&](TFormExport* dialog) {
        dialog->SetFileName(target);
        dialog->EditWidth->setValue(48);
    });
    fWindow->ActionFileExportHex->trigger();
    EXPECT_EQ(QByteArray::fromBase64(ReadAll(target)), Counting(64));
    EXPECT_EQ(QStringLiteral("Exported file '") + target + QStringLiteral("'."), Status());
    EXPECT_EQ(QStringLiteral("Export Hex - doc.bin"), FormExport->windowTitle());
    // No scratch file is left beside the target.
    EXPECT_EQ(QStringList{QStringLiteral("doc.bin")} << QStringLiteral("out.b64"),
              QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files, QDir::Name));
}

TEST_F(ImportExportCommands, FilterExtensions)
{
    struct Case
    {
        QString filter;
        int n;
        QString extension;
    };
    const Case cases[] = {
        {QStringLiteral("C Code (*.cpp *.c)"), 0, QStringLiteral(".cpp")},
        {QStringLiteral("C Code (*.cpp;*.c)"), 0, QStringLiteral(".cpp")},
        {QStringLiteral("Web Page (HTML) (*.html;*.htm)"), 0, QStringLiteral(".html")},
        {QStringLiteral("A (*.a);;B (*.b)"), 1, QStringLiteral(".b")},
        {QStringLiteral("All Files (*)"), 0, QString()},
        {QStringLiteral("No brackets"), 0, QString()},
        {QStringLiteral("A (*.a)"), 3, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.extension, RImportExportCommands::GetFilterExtension(c.filter, c.n)) << c.filter.toStdString();
    EXPECT_EQ(10, RImportExportCommands::GetImportFilter().split(QStringLiteral(";;")).size());
    EXPECT_EQ(kNumExportNames, RImportExportCommands::GetExportFilter().split(QStringLiteral(";;")).size());
}

TEST_F(ImportExportCommands, MatchImportTypeByNameThenContent)
{
    EXPECT_EQ(4, RImport::MatchImportType(QStringLiteral("/x/a.HEX")));
    EXPECT_EQ(5, RImport::MatchImportType(QStringLiteral("/x/a.s28")));
    EXPECT_EQ(7, RImport::MatchImportType(QStringLiteral("/x/a.uu")));
    EXPECT_EQ(6, RImport::MatchImportType(fDir.Write(QStringLiteral("b.txt"), "SGVsbG8=\n")));
    EXPECT_EQ(4, RImport::MatchImportType(fDir.Write(QStringLiteral("c.dat"), ":0100000001FE\n")));
}

TEST_F(ImportExportCommands, ADropImportsOnlyTheHexKindsItsSettingTurnsOn)
{
    const struct
    {
        const char* name;
        bool intel;
        bool motorola;
        int type;
    } cases[] = {
        {"a.hex", true, false, 4}, {"a.hex", false, true, 0}, {"a.s28", false, true, 5},
        {"a.s28", true, false, 0}, {"a.uu", true, true, 0},   {"a.bin", true, true, 0},
    };
    const int intelBefore = gConfig->fIntelHexOnDrop;
    const int motorolaBefore = gConfig->fMotorolaHexOnDrop;
    for (const auto& c : cases) {
        gConfig->fIntelHexOnDrop = c.intel;
        gConfig->fMotorolaHexOnDrop = c.motorola;
        EXPECT_EQ(c.type, RImportExportCommands::DropImportType(QLatin1String("/x/") + QLatin1String(c.name)))
            << c.name << " intel " << c.intel << " motorola " << c.motorola;
    }
    gConfig->fIntelHexOnDrop = intelBefore;
    gConfig->fMotorolaHexOnDrop = motorolaBefore;
}

} // namespace

namespace {

class ExportFormatsInEditor : public ExecuteFixture
{
};

TEST_F(ExportFormatsInEditor, TextViewExportsOneRowPerLine)
{
    TFormEdit* window = Open(QStringLiteral("lines.txt"), "one\ntwo\r\nthree");
    ASSERT_TRUE(window);
    if (!window->HasTextInterface())
        GTEST_SKIP() << "the profile chosen for .txt is not a text view";
    const QString out = fDir.Path(QStringLiteral("areas.txt"));
    RExport exporter;
    ASSERT_EQ(0, exporter.ExportData(RExport::kAreas, out, window->GetFile(), window, 0, 0,
                                     window->GetFile()->GetSize(), 16, 0, 1, 1, 0, 0));
    // Each row: the view's address text of the line, then its characters after the area's leading space.
    QByteArray expected;
    const struct
    {
        Rint64 pos;
        const char* text;
    } rows[] = {{0, " one"}, {4, " two"}, {9, " three"}};
    for (const auto& row : rows) {
        char address[512] = {};
        window->AddressToString(-1, row.pos, address);
        expected += QByteArray(address) + row.text + '\n';
    }
    EXPECT_EQ(expected, ReadAll(out));
}

// A line longer than the editor's row buffers is written whole, in every markup mode.
TEST_F(ExportFormatsInEditor, LongTextLineIsNotCut)
{
    const QByteArray line(40000, 'x');
    TFormEdit* window = Open(QStringLiteral("long.txt"), line + "\n");
    ASSERT_TRUE(window);
    if (!window->HasTextInterface())
        GTEST_SKIP() << "the profile chosen for .txt is not a text view";
    for (int format : {RExport::kAreas, RExport::kHtml}) {
        const QString out = fDir.Path(QStringLiteral("long.out"));
        RExport exporter;
        ASSERT_EQ(0, exporter.ExportData(format, out, window->GetFile(), window, 0, 0, window->GetFile()->GetSize(), 16,
                                         0, 1, 1, 0, 0));
        EXPECT_TRUE(ReadAll(out).contains(" " + line + "\n")) << format;
    }
}

// The end of a big text file exported while its lines are still counted, the count held halfway: the rows past
// the count are the file's own lines, not one row over the bytes not yet counted.
TEST_F(ExportFormatsInEditor, TextViewRowsPastALineCountStillRunningAreLines)
{
    QByteArray text;
    for (int i = 0; i < 400000; ++i)
        text += "row " + QByteArray::number(i).rightJustified(7, '0') + '\n';
    TFormEdit* window = Open(QStringLiteral("big.txt"), text);
    ASSERT_TRUE(window);
    if (!window->HasTextInterface())
        GTEST_SKIP() << "the profile chosen for .txt is not a text view";
    RLinefeeds* index = window->GetLinefeeds();
    ASSERT_NE(index, nullptr);
    const QString out = fDir.Path(QStringLiteral("big.out"));
    // The last ten rows.
    const Rint64 start = text.size() - 10 * 12;
    {
        const HeldLineCount held(index, text.size() / 2);
        ASSERT_TRUE(index->IsScanning());
        RExport exporter;
        ASSERT_EQ(0, exporter.ExportData(RExport::kAreas, out, window->GetFile(), window, 0, start, 10 * 12, 16, 0, 1,
                                         1, 0, 0));
    }
    QByteArray expected;
    for (int i = 0; i < 10; ++i) {
        char address[512] = {};
        window->AddressToString(-1, start + i * 12, address);
        expected += QByteArray(address) + " row " + QByteArray::number(399990 + i).rightJustified(7, '0') + '\n';
    }
    EXPECT_EQ(expected, ReadAll(out));
}

// Hex rows as the editor shows them: address, hex area, character area; the short last row keeps the character
// column, HTML escapes what the bytes hold, and the view gets its own width back afterwards.
TEST_F(ExportFormatsInEditor, HexViewRowsKeepTheirColumns)
{
    TFormEdit* window = Open(QStringLiteral("six.bin"), QByteArray("AB<D&F"));
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->HasTextInterface());
    const int width = window->GetDataWidth();
    char first[512] = {};
    char second[512] = {};
    window->AddressToString(-1, 0, first);
    const struct
    {
        int format;
        QByteArray rows;
    } cases[] = {
        {RExport::kAreas, QByteArray(first) + " 41 42 3C 44  AB<D \n"},
        {RExport::kHtml, "<html>\n<body>\n<pre>\n" + QByteArray(first) + " 41 42 3C 44  AB&lt;D \n"},
    };
    for (const auto& c : cases) {
        const QString out = fDir.Path(QStringLiteral("rows.txt"));
        RExport exporter;
        ASSERT_EQ(0, exporter.ExportData(c.format, out, window->GetFile(), window, 0, 0, 6, 4, 0, 1, 1, 0, 0));
        window->AddressToString(-1, 4, second);
        // The short row: six spaces stand for the two missing hex cells.
        QByteArray expected = c.rows + QByteArray(second) + " 26 46 " + QByteArray(6, ' ') + " " +
                              (c.format == RExport::kHtml ? "&amp;" : "&") + "F\n";
        if (c.format == RExport::kHtml)
            expected += "</pre>\n</body>\n</html>\n";
        EXPECT_EQ(expected, ReadAll(out)) << c.format;
        EXPECT_EQ(width, window->GetDataWidth());
    }
}

TEST_F(ExportFormatsInEditor, CopyAsHexTextOfOneRowHasNoLineEnd)
{
    TFormEdit* window = Open(QStringLiteral("four.bin"), QByteArray::fromHex("DEADBEEF0011"));
    ASSERT_TRUE(window);
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    ASSERT_EQ(0, window->ExportToFile(window->GetFile(), 0, 4, RExport::kHexText, target.get()));
    EXPECT_EQ("DE AD BE EF", Bytes(target.get()));
    ASSERT_EQ(0, window->ExportToFile(window->GetFile(), 0, 4, RExport::kIntel8, target.get()));
    EXPECT_EQ(":04000000DEADBEEFC4\n:00000001FF\n", Bytes(target.get()));
}

} // namespace

namespace {

// The built-ins in the program: the main window's side of their requests.
class BuiltinImportExportWindow : public ExecuteFixture
{
};

TEST_F(BuiltinImportExportWindow, ImportSettingsComeBackAfterAFailedImport)
{
    TFormEdit* data = Open(QStringLiteral("data.bin"), Counting(16));
    ASSERT_TRUE(data);
    gConfig->fImportByte = QStringLiteral("7");
    gConfig->fIntelHexAddressing = 0;
    gConfig->fMotorolaAddressing = 1;
    const QString missing = fDir.Path(QStringLiteral("missing.hex"));
    CloseBoxes();
    const QString script = Source(QStringLiteral("i.zsc"), "ImportFile(IMPORT_INTEL, \"" + missing.toUtf8() +
                                                               "\", 1, 0x33);\nExportCSV(\"" +
                                                               fDir.Path(QStringLiteral("r.csv")).toUtf8() + "\");\n");
    const int before = OpenFileCount();
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringLiteral("7"), gConfig->fImportByte);
    EXPECT_EQ(0, gConfig->fIntelHexAddressing);
    EXPECT_EQ(1, gConfig->fMotorolaAddressing);
    EXPECT_EQ(before, OpenFileCount());
    EXPECT_TRUE(
        BoxTexts().join('|').contains(QStringLiteral("File '") + missing + QStringLiteral("' could not be opened.")))
        << BoxTexts().join('|').toStdString();
}

TEST_F(BuiltinImportExportWindow, ExportFileWritesTheDataWindow)
{
    TFormEdit* data = Open(QStringLiteral("data.bin"), Counting(40));
    ASSERT_TRUE(data);
    const QString out = fDir.Path(QStringLiteral("e.txt"));
    const QString script = Source(QStringLiteral("e.zsc"), "ExportFile(EXPORT_HEXTEXT, \"" + out.toUtf8() + "\");\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle());
    const QByteArray text = ReadAll(out);
    EXPECT_EQ(3, text.count('\n'));
    EXPECT_TRUE(text.startsWith("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n")) << text.toStdString();
}

} // namespace
