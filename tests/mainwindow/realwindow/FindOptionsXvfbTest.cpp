// Deleting the lines that hold hits and the find options pop-up in the main window on a real X server, driven by
// keys sent through the X server: Ctrl+F and Enter fill the Find Results dock, its context menu (Shift+F10) deletes
// the lines with matches as grep -v would, one undo brings them back; Alt+N opens the options pop-up where Alt+S
// ticks Match Case, Escape closes it, the Options button shows the letter (probed in a picture kept in
// ZYQ_GRAB_DIR) and the search then matches case.

#include "FindPanelsFixture.h"
#include "FormFindBar.h"
#include "FormFindBarOptions.h"
#include "GrabProbe.h"
#include "OnXServer.h"
#include "RFindEngine.h"
#include "RProgress.h"
#include "RToolButton.h"
#include "RealWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace RealWindow;

class FindOptionsXvfb : public OnXServer<FindPanelsFixture>
{
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        R_InstallFindEngine();
        fSavedOptions = TFormFindBar::fOptions;
        TFormFindBar::fOptions.fMatchCase = 0;
        ASSERT_TRUE(ShowActive(fFrame, QSize(1100, 800)));
    }

    void TearDown() override
    {
        TFormFindBar::fOptions = fSavedOptions;
        OnXServer::TearDown();
    }

    // The last column with ink inside the button: the text's right end.
    static int TextRight(const QImage& shot, const QWidget* button)
    {
        const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QRect inner = r.adjusted(2, 3, -16, -3); // the drop-down arrow sits at the right
        const QRgb background = GrabProbe::Background(shot, QRect(inner.topLeft(), QSize(3, 3)));
        const std::vector<int> columns = GrabProbe::InkColumns(shot, inner, background, 60);
        for (int x = int(columns.size()) - 1; x >= 0; --x)
            if (columns[size_t(x)] > 0)
                return x;
        return -1;
    }

    std::optional<StartUpProgress> fProgress;
    RFindOptions fSavedOptions{1};
};

TEST_F(FindOptionsXvfb, DeleteLinesFromTheMenuAndMatchCaseFromThePopup)
{
    QByteArray text;
    for (int i = 0; i < 30; ++i)
        text += i % 3 == 2 ? QStringLiteral("row %1 holds a Needle here\n").arg(i).toLatin1()
                           : QStringLiteral("row %1 plain\n").arg(i).toLatin1();
    TFormEdit* edit = Open(QStringLiteral("every-third.txt"), text, QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    const QString path = edit->GetFile()->GetName();
    QTemporaryDir scratch;
    const QString original = scratch.filePath(QStringLiteral("original.txt"));
    ASSERT_TRUE(QFile::copy(path, original));
    const QByteArray grep = ToolOutput(
        QStringLiteral("grep"), {QStringLiteral("-v"), QStringLiteral("-F"), QStringLiteral("Needle"), original});
    ASSERT_FALSE(grep.isEmpty());
    edit->FocusEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));

    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+f")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar && FormFindBar->EditFindValue->hasFocus(); }, 5000));
    ASSERT_TRUE(XType(QStringLiteral("Needle")));
    ASSERT_TRUE(XKeys({QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status().startsWith(QLatin1String("Found 10 occurrences")); }, 30000))
        << Status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindGrid()->hasFocus(); }, 5000));

    // Shift+F10 on the grid: the menu offers the three entries, on since the record has hits.
    ASSERT_TRUE(XKeys({QStringLiteral("shift+F10")}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FormOutputFind->GetContextMenu() && FormOutputFind->GetContextMenu()->isVisible(); }, 5000));
    for (QAction* action :
         {FormOutputFind->ActionDeleteLinesWithMatches, FormOutputFind->ActionDeleteLinesWithoutMatches,
          FormOutputFind->ActionBookmarkAllMatches}) {
        EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    ASSERT_TRUE(XKeys({QStringLiteral("w")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == QLatin1String("Deleted 10 lines."); }, 10000))
        << Status().toStdString();
    fFrame->activateWindow();
    edit->FocusEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->IsFocused(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(path) == grep; }, 10000)) << FileBytes(path).data();
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(path) == text; }, 10000)) << FileBytes(path).data();

    // Alt+N opens the pop-up; Alt+S ticks Match Case; Escape closes and writes back.
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+f")}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FormFindBar->isVisible() && FormFindBar->EditFindValue->hasFocus(); }, 5000));
    const int plainRight = TextRight(Shot(QStringLiteral("find-options-before.png")), FormFindBar->ButtonOptions);
    ASSERT_TRUE(XKeys({QStringLiteral("alt+n")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBarOptions && FormFindBarOptions->isVisible(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("alt+s")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBarOptions->CheckMatchCase->isChecked(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("Escape")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FormFindBarOptions->isVisible(); }, 5000));
    EXPECT_EQ(TFormFindBar::fOptions.fMatchCase, 1);
    EXPECT_EQ(FormFindBar->ButtonOptions->text(), QStringLiteral("Optio&ns (C)"));
    const int lettersRight = TextRight(Shot(QStringLiteral("find-options-after.png")), FormFindBar->ButtonOptions);
    EXPECT_GT(lettersRight, plainRight + 8) << "the letters widen the button's text";

    FormFindBar->activateWindow();
    FormFindBar->EditFindValue->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar->EditFindValue->hasFocus(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(XType(QStringLiteral("needle")));
    ASSERT_TRUE(XKeys({QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status().startsWith(QLatin1String("No occurrences")); }, 30000))
        << Status().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("No occurrences of 'needle' found."));
}

} // namespace
