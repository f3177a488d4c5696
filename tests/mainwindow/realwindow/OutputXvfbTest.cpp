// The Check Sum command and the Checksum panel in the program itself on a virtual X server: Ctrl+K opens the
// dialog, Enter runs it, the grid's Ctrl+C puts the MD5 row on the X clipboard, and it holds what md5sum prints.

#include "BuildPaths.h"
#include "ProgramUnderX.h"

#include <QCryptographicHash>
#include <QImage>

namespace {

using namespace realwindow;

using OutputXvfb = ProgramUnderX;

TEST_F(OutputXvfb, CheckSumDialogFillsTheGridAndMd5RowCopies)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray bytes = RandomBytes(1 << 20, 67);
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("r.bin")), bytes));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("r.bin")}));

    Keys(display, {QStringLiteral("ctrl+k")});
    QString dialog;
    ASSERT_TRUE(
        WaitFor([&] { return !(dialog = FindNamed(display, QStringLiteral("Check Sum"))).isEmpty(); }, kStepMs));
    EXPECT_FALSE(Shot(display, QStringLiteral("output-xvfb-checksum-dialog.png")).isNull());
    // OK has the focus: Enter runs the pass over the whole file and closes the dialog.
    Keys(display, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Check Sum")).isEmpty(); }, kStartMs));
    EXPECT_FALSE(Shot(display, QStringLiteral("output-xvfb-checksum-panel.png")).isNull());

    // Without a window manager nobody gives the main window back its activation when the dialog goes, and the
    // window's shortcuts (Ctrl+C among them) wait for it.
    Focus(display);
    // The grid has the focus on its first row; MD5 is the fourteenth.
    QStringList keys;
    for (int i = 0; i < 13; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("ctrl+c");
    Keys(display, keys);
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    QString copied;
    EXPECT_TRUE(ClipboardComes(
        display, [&](const QString& text) { return text.toLower().contains(QString::fromLatin1(md5)); }, copied))
        << copied.toStdString() << " wanted " << md5.constData();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("MD5"))) << copied.toStdString();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(OutputXvfb, WithoutDocumentCtrlKOpensNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty());
    ASSERT_TRUE(StartEmpty(display));
    Keys(display, {QStringLiteral("ctrl+k")});
    // The program takes keys in turn: once a menu opened after Ctrl+K shows, Ctrl+K has been handled (a dialog it
    // opened would hold the keyboard, and no menu would come).
    const QString menu = OpenMenu(display, QStringLiteral("alt+f"));
    EXPECT_FALSE(menu.isEmpty());
    EXPECT_TRUE(FindNamed(display, QStringLiteral("Check Sum")).isEmpty());
    Keys(display, {QStringLiteral("Escape")});
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
