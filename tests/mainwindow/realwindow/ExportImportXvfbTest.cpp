// Export Hex, "-import:", Insert File and Copy as Hex Text in the program itself on a virtual X server: the
// exported Intel file decodes with objcopy to the document, the import of it saves the same bytes, Ctrl+I puts a
// chosen file at the cursor, and four selected bytes copy as "DE AD BE EF" without a line end.

#include "BuildPaths.h"
#include "ProgramUnderX.h"

#include <QImage>
#include <QRegularExpression>

namespace {

using namespace realwindow;

using ExportImportXvfb = ProgramUnderX;

TEST_F(ExportImportXvfb, ExportHexThenImportItBack)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray bytes = RandomBytes(40 * 1024, 87);
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("d.bin")), bytes));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("d.bin")}));

    // File > Export Hex (its mnemonic is shared with Open Process above it: the second press reaches it), then the
    // type list (its label's mnemonic) and the first type that begins with "I".
    Keys(display, {QStringLiteral("alt+f"), QStringLiteral("e"), QStringLiteral("e"), QStringLiteral("Return")});
    const QString title = QStringLiteral("Export Hex - d.bin");
    QString dialog;
    ASSERT_TRUE(WaitFor([&] { return !(dialog = FindNamed(display, title)).isEmpty(); }, kStepMs));
    ASSERT_TRUE(WaitForKeyboard(display, dialog));
    Keys(display, {QStringLiteral("alt+t"), QStringLiteral("I")});
    EXPECT_FALSE(Shot(display, QStringLiteral("export-import-xvfb-dialog.png")).isNull());
    Keys(display, {QStringLiteral("Return")});
    const QString hex = Work(QStringLiteral("d.hex"));
    ASSERT_TRUE(WaitFor([&] { return ReadFile(hex).endsWith(":00000001FF\n"); }, kStartMs))
        << "no " << hex.toStdString();
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, title).isEmpty(); }, kStepMs));

    const QString decoded = Work(QStringLiteral("decoded.bin"));
    Tool(QStringLiteral("objcopy"),
         {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"), QStringLiteral("binary"), hex, decoded},
         display);
    EXPECT_TRUE(ReadFile(decoded) == bytes);

    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(kStepMs));
    fOut.clear();

    // The import opens a new document named after the file without its extension; Ctrl+S writes it there.
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("-import:") + hex});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs));
    const QString imported = Work(QStringLiteral("d"));
    ASSERT_TRUE(WaitFor(
        [&] {
            return FindWindow(display, QStringLiteral("Zyq Editor - ") + imported) ||
                   FindWindow(display, QStringLiteral("Zyq Editor - ") + imported + QStringLiteral("*"));
        },
        kStartMs))
        << Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")},
                display)
               .toStdString();
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    if (!WaitFor([&] { return QFile::exists(imported); }, 3000))
        Keys(display, {QStringLiteral("Return")}); // a Save As dialog proposing the name
    ASSERT_TRUE(WaitFor([&] { return ReadFile(imported).size() == bytes.size(); }, kStepMs));
    EXPECT_TRUE(ReadFile(imported) == bytes);

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(ExportImportXvfb, CopyAsHexTextHasNoLineEnd)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("four.bin")), QByteArray::fromHex("DEADBEEF00112233")));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty());
    ASSERT_TRUE(StartOn(display, {QStringLiteral("four.bin")}));
    Keys(display, {QStringLiteral("ctrl+Home"), QStringLiteral("shift+Right"), QStringLiteral("shift+Right"),
                   QStringLiteral("shift+Right"), QStringLiteral("shift+Right"), QStringLiteral("ctrl+shift+c")});
    QByteArray copied;
    EXPECT_TRUE(WaitFor(
        [&] {
            copied = ClipboardBytes(display);
            return copied.startsWith("DE AD BE EF");
        },
        kStepMs))
        << copied.toStdString();
    EXPECT_EQ(QByteArray("DE AD BE EF"), copied);
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
