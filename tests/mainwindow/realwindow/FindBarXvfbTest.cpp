// The find bar in the main window on a real X server, driven by keys sent through the X server: Ctrl+F and Enter
// fill the Find Results dock (a picture of the screen is kept in ZYQ_GRAB_DIR and probed at the rows the grid
// gives), Enter hands the hit to the document where Delete and Ctrl+S remove it, F3 repeats the search, Ctrl+R and
// Alt+R replace the rest as sed would, one undo brings the file back, and Ctrl+Shift+F with Alt+A lists the files
// grep names.

#include "FindPanelsFixture.h"
#include "FormFindBar.h"
#include "GrabProbe.h"
#include "OnXServer.h"
#include "RFindEngine.h"
#include "RFindRecord.h"
#include "RProgress.h"
#include "RealWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace RealWindow;

class FindBarXvfb : public OnXServer<FindPanelsFixture>
{
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        R_InstallFindEngine();
        ASSERT_TRUE(ShowActive(fFrame, QSize(1100, 800)));
    }
};

TEST_F(FindBarXvfb, FindReplaceAndFindInFilesFromTheKeyboard)
{
    const QByteArray text = "alpha Needle beta\ngamma Needle delta\nlast Needle end\n";
    TFormEdit* edit = Open(QStringLiteral("needles.txt"), text, QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    const QString path = edit->GetFile()->GetName();
    edit->FocusEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));

    // The menu follows the document: the document commands need one, the folder ones never do.
    fWindow->UpdateMenuSearch();
    for (QAction* action :
         {fWindow->ActionSearchFind, fWindow->ActionSearchFindNext, fWindow->ActionSearchFindPrevious,
          fWindow->ActionSearchReplace, fWindow->ActionSearchReplaceNext, fWindow->ActionSearchReplacePrevious,
          fWindow->ActionSearchFindInFiles, fWindow->ActionSearchReplaceInFiles})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();

    // Ctrl+F, the value and Enter: Find All.
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+f")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar && FormFindBar->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar->EditFindValue->hasFocus(); }, 5000));
    ASSERT_TRUE(XType(QStringLiteral("Needle")));
    ASSERT_TRUE(XKeys({QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status().startsWith(QLatin1String("Found 3 occurrences")); }, 30000))
        << Status().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Found 3 occurrences of 'Needle'. (press Esc to hide results)"));
    EXPECT_EQ(edit->GetSelStart(), 6);
    EXPECT_EQ(edit->GetSelSize(), 6);
    EXPECT_TRUE(FormFindBar->isHidden());
    ASSERT_TRUE(fWindow->DockOutputFind->isVisible());
    ASSERT_EQ(FindGrid()->model()->rowCount(), 4);
    EXPECT_EQ(FindGrid()->currentIndex().row(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindGrid()->hasFocus(); }, 5000));
    fWindow->UpdateClearActions();
    EXPECT_TRUE(fWindow->ActionSearchFindClear->isVisible());
    EXPECT_EQ(fWindow->ActionSearchFindClear->text(), QStringLiteral("Clear Find Results"));

    // The three hit rows carry text in the picture; the row after them is empty.
    const QImage shot = Shot(QStringLiteral("find-bar-results.png"));
    const QRect last = RowOnScreen(FindGrid(), 3);
    const QRect after = last.translated(0, last.height());
    const QRgb background = GrabProbe::Background(shot, after.adjusted(2, 2, -2, -2));
    for (int row = 1; row <= 3; ++row)
        EXPECT_GT(GrabProbe::Ink(shot, RowOnScreen(FindGrid(), row), background), 20) << row;
    EXPECT_LT(GrabProbe::Ink(shot, after.adjusted(0, 2, 0, -2), background), 5);

    // Enter on the hit row: the document takes the focus with the hit selected; Delete and Ctrl+S remove it.
    ASSERT_TRUE(XKeys({QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->IsFocused(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("Delete"), QStringLiteral("ctrl+s")}));
    QByteArray expected = "alpha  beta\ngamma Needle delta\nlast Needle end\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(path) == expected; }, 10000)) << FileBytes(path).data();

    // F3 repeats the search without the bar.
    ASSERT_TRUE(XKeys({QStringLiteral("F3")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->GetSelSize() == 6; }, 10000));
    EXPECT_EQ(edit->GetSelStart(), 18);
    EXPECT_TRUE(FormFindBar->isHidden());
    ASSERT_TRUE(XKeys({QStringLiteral("Delete"), QStringLiteral("ctrl+s")}));
    expected = "alpha  beta\ngamma  delta\nlast Needle end\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(path) == expected; }, 10000)) << FileBytes(path).data();

    // Ctrl+R, the replacement and Alt+R replace the rest, as sed does.
    QTemporaryDir scratch;
    const QString before = scratch.filePath(QStringLiteral("before.txt"));
    ASSERT_TRUE(QFile::copy(path, before));
    const QByteArray sed = ToolOutput(QStringLiteral("sed"), {QStringLiteral("s/Needle/Thread/g"), before});
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+r")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar->EditReplaceValue->hasFocus(); }, 5000));
    ASSERT_TRUE(XType(QStringLiteral("Thread")));
    ASSERT_TRUE(XKeys({QStringLiteral("alt+r")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status().startsWith(QLatin1String("Replaced ")); }, 10000))
        << Status().toStdString();
    fFrame->activateWindow();
    edit->FocusEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->IsFocused(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(path) == sed; }, 10000)) << FileBytes(path).data();
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(path) == FileBytes(before); }, 10000)) << FileBytes(path).data();

    // Ctrl+Shift+F with a folder in the files row; Alt+A lists the files grep names.
    QTemporaryDir folder;
    const struct
    {
        const char* name;
        const char* contents;
    } files[] = {{"one.txt", "a Needle here"}, {"two.txt", "nothing"}, {"sub/three.txt", "Needle Needle"}};
    for (const auto& f : files) {
        const QString name = folder.filePath(QLatin1String(f.name));
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.contents);
    }
    QStringList grep =
        QString::fromLocal8Bit(
            ToolOutput(QStringLiteral("grep"), {QStringLiteral("-rlF"), QStringLiteral("Needle"), folder.path()}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    grep.sort();
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+shift+f")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar->isVisible() && FormFindBar->GetMode() == 2; }, 5000));
    FormFindBar->EditFindIn->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar->EditFindIn->hasFocus(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(XType(folder.path()));
    ASSERT_TRUE(XKeys({QStringLiteral("alt+a")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status().contains(QLatin1String(" files (searched ")); }, 30000))
        << Status().toStdString();
    ASSERT_TRUE(fWindow->DockOutputFindInFiles->isVisible());
    QStringList listed;
    for (int i = 0; i < FilesList()->GetNumRecords(); ++i)
        if (FilesList()->GetRecord(i)->fHits.GetCount() > 0)
            listed << FilesList()->GetRecord(i)->fFileName;
    listed.sort();
    EXPECT_EQ(listed, grep);
}

} // namespace
