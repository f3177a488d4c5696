// The compare commands in the main window on a real X server, driven by keys sent through the X server: Ctrl+M
// proposes the active document as A, Enter compares and tiles, the difference's hex cell wears the Difference
// background (probed at the rectangle the editor's layout gives, in a picture kept in ZYQ_GRAB_DIR), Ctrl+Down and
// Ctrl+Right step to the difference and copy it into file B as one undoable edit, and Clear takes the colours away.
// In the two groups the compare made, the select bar acts on the document whose tab was clicked and leaves it
// current.

#include "EventsCaughtUp.h"
#include "ExecuteFixture.h"
#include "FormCompare.h"
#include "FormOutputCompare.h"
#include "FormSelectBar.h"
#include "RCompare.h"
#include "REditZyq.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTheme.h"
#include "RealWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

using namespace RealWindow;

QByteArray Pattern(int size)
{
    QByteArray bytes(size, 0);
    quint32 x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x >> 24);
    }
    return bytes;
}

QByteArray Bytes(TFormEdit* document)
{
    RFile* file = document->GetFile();
    QByteArray bytes(int(file->GetSize()), 0);
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

class CompareXvfb : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        ExecuteFixture::SetUp();
        ASSERT_TRUE(ShowActive(fFrame, QSize(1200, 900)));
    }
    void TearDown() override
    {
        delete FormCompare;
        ExecuteFixture::TearDown();
    }

    // Pixels of the byte's hex cell (its two digits, between the text lines) in the colour.
    static int CellPixels(const QImage& shot, TFormEdit* document, Rint64 pos, const QColor& color)
    {
        REditZyq* editor = document->GetMainEditor();
        int x = 0;
        int y = 0;
        if (editor->PosToPoint(pos, 0, REditZyq::kAreaHex, x, y) <= 0)
            return -1;
        const int width = int(editor->GetHexDigitWidth() * 2);
        const QPoint topLeft = editor->mapToGlobal(QPoint(x, y));
        int count = 0;
        for (int dx = 0; dx < width; ++dx)
            for (int dy = 1; dy < 4; ++dy) {
                const QPoint at = topLeft + QPoint(dx, dy);
                if (shot.rect().contains(at) && QColor(shot.pixel(at)) == color)
                    ++count;
            }
        return count;
    }
};

} // namespace

TEST_F(CompareXvfb, CompareStepCopyUndoAndClearInTheWindow)
{
    const QByteArray bytesA = Pattern(4096);
    QByteArray bytesB = bytesA;
    for (int i = 100; i < 103; ++i)
        bytesB[i] = char(~bytesB[i]);
    bytesB.insert(2000, QByteArray("\x01\x02\x03\x04\x05", 5));
    TFormEdit* a = Open(QStringLiteral("a.bin"), bytesA);
    TFormEdit* b = Open(QStringLiteral("b.bin"), bytesB);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(gEdit, b);
    b->GetMainEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));

    QString fileA, fileB;
    bool compareFocused = false;
    WindowDriver driver([] { return FormCompare; }, PressReturn([&](QWidget*) {
                            fileA = FormCompare->ComboFileA->currentText();
                            fileB = FormCompare->ComboFileB->currentText();
                            compareFocused = QApplication::focusWidget() == FormCompare->ButtonOK;
                        }));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+m")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Done() && !FormCompare->isVisible(); }, 15000));
    EXPECT_EQ(fileA, b->GetFile()->GetName());
    EXPECT_EQ(fileB, a->GetFile()->GetName());
    EXPECT_TRUE(compareFocused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->DockOutputCompare->isVisible(); }, 10000));

    const RCompare* compare = TFormOutputCompare::ActiveCompare();
    ASSERT_TRUE(compare);
    ASSERT_EQ(compare->GetNumRecords(), 5);
    EXPECT_EQ(FormOutputCompare->LabelCompareCount->text(), QStringLiteral("5"));
    RTabWidgetStack* stack = fWindow->fTabWidgetStack;
    ASSERT_EQ(stack->GetNumTabWidgets(), 2);
    EXPECT_TRUE(stack->IsTabsHorizontal());
    EXPECT_LT(b->mapToGlobal(QPoint(0, 0)).y(), a->mapToGlobal(QPoint(0, 0)).y());

    const QColor difference = gTheme->GetQColor(RCompare::kDifferenceSlot + 1);
    const QColor onlyIn = gTheme->GetQColor(RCompare::kOnlyInSlot + 1);
    QImage shot = Shot(QStringLiteral("compare-tiled.png"));
    EXPECT_GT(CellPixels(shot, b, 101, difference), 10);
    EXPECT_GT(CellPixels(shot, a, 101, difference), 10);
    EXPECT_EQ(CellPixels(shot, b, 99, difference), 0);

    // The grid has the focus: Ctrl+Down steps to the difference and selects it in both documents.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormOutputCompare->GridCompare->hasFocus(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+Down")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == QStringLiteral("Selected next difference."); }, 5000))
        << Status().toStdString();
    EXPECT_EQ(b->GetSelStart(), 100);
    EXPECT_EQ(b->GetSelSize(), 3);
    EXPECT_EQ(a->GetSelStart(), 100);
    EXPECT_EQ(a->GetSelSize(), 3);

    // Ctrl+Right copies it into file B (a.bin) as one edit named after the merge.
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+Right")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bytes(a).mid(100, 3) == bytesB.mid(100, 3); }, 5000));
    EXPECT_EQ(FormOutputCompare->GetRowKind(FormOutputCompare->GridCompare->currentIndex().row()),
              RCompareRecord::kMatch);
    fWindow->SelectFile(a, 1);
    fWindow->UpdateMenuEditUndo();
    EXPECT_EQ(fWindow->ActionEditUndo->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0),
              QStringLiteral("Undo Merge Difference"));
    a->GetMainEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->GetMainEditor()->hasFocus(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+z")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bytes(a) == bytesA; }, 5000));

    // Clear Compare Results: the colours go.
    fWindow->SelectFile(b, 1);
    b->SetCursor(1990, 0, -1, REditZyq::kScrollCentred, -1);
    shot = Shot(QStringLiteral("compare-before-clear.png"));
    EXPECT_GT(CellPixels(shot, b, 2001, onlyIn), 10);
    fWindow->ActionToolsCompareClear->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Cleared compare."));
    shot = Shot(QStringLiteral("compare-cleared.png"));
    EXPECT_EQ(CellPixels(shot, b, 2001, onlyIn), 0);
    b->SetCursor(90, 0, -1, REditZyq::kScrollCentred, -1);
    shot = Shot(QStringLiteral("compare-cleared-difference.png"));
    EXPECT_EQ(CellPixels(shot, b, 101, difference), 0);
}

namespace {

class TabGroupTargetXvfb : public CompareXvfb
{
};

TEST_F(TabGroupTargetXvfb, SelectBarActsOnTheClickedTabAndLeavesItCurrent)
{
    TFormEdit* a = Open(QStringLiteral("a.bin"), Pattern(4096));
    QByteArray other = Pattern(4096);
    other[100] = char(~other[100]);
    TFormEdit* b = Open(QStringLiteral("b.bin"), other);
    ASSERT_TRUE(a && b);
    b->GetMainEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
    WindowDriver driver([] { return FormCompare; }, PressReturn());
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+m")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Done() && !FormCompare->isVisible(); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->DockOutputCompare->isVisible(); }, 10000));
    ASSERT_EQ(fWindow->fTabWidgetStack->GetNumTabWidgets(), 2);

    // The user makes the lower group's document current, then clicks the upper group's tab.
    RTabWidget* upper = b->GetTabWidget();
    RTabWidget* lower = a->GetTabWidget();
    ASSERT_NE(upper, lower);
    ASSERT_LT(upper->mapToGlobal(QPoint(0, 0)).y(), lower->mapToGlobal(QPoint(0, 0)).y());
    auto click = [](RTabWidget* group, TFormEdit* page) {
        // The group's tabs show in its own bar or, in the title bar style, in the bar linked to it.
        RTabBar* bar = group->tabBar();
        if (!bar->isVisible() && bar->fLinkedBar)
            bar = bar->fLinkedBar;
        const QPoint at = bar->mapToGlobal(bar->tabRect(group->indexOf(page)).center());
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                  QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    };
    ASSERT_TRUE(click(lower, a));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gEdit == a; }, 5000));
    ASSERT_TRUE(click(upper, b));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gEdit == b; }, 5000));

    // Ctrl+Shift+A, a range and Enter. The other document keeps the selection the compare gave it.
    const Rint64 otherStart = a->GetSelStart();
    const Rint64 otherSize = a->GetSelSize();
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+shift+a")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormSelectBar && FormSelectBar->EditStart->hasFocus(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("2"), QStringLiteral("Tab"), QStringLiteral("ctrl+a"), QStringLiteral("3"),
                       QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FormSelectBar->isVisible(); }, 5000));
    // What the Return left queued has run.
    ASSERT_TRUE(EventsCaughtUp());
    EXPECT_EQ(b->GetSelStart(), 2);
    EXPECT_EQ(b->GetSelSize(), 3);
    EXPECT_EQ(a->GetSelStart(), otherStart);
    EXPECT_EQ(a->GetSelSize(), otherSize);
    EXPECT_EQ(gEdit, b);
    EXPECT_TRUE(b->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(fWindow->windowTitle().contains(QStringLiteral("b.bin"))) << fWindow->windowTitle().toStdString();
}

} // namespace
