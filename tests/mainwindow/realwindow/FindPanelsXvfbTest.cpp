// The two find result panels in the main window on a real X server, driven by keys sent through the X server:
// Find Strings fills the Find Results dock (a picture of the screen is kept in ZYQ_GRAB_DIR and probed at the
// cells the grid's sections and rows give), the rows select the hits, Enter hands the focus to the document, and
// Delete and Ctrl+S remove the selected string from the file. The Find in Files panel imports a CSV file through
// its context menu and Enter on a hit of a file that is not open opens it with the hit selected.

#include "FindPanelsFixture.h"
#include "FormFindStrings.h"
#include "GrabProbe.h"
#include "OnXServer.h"
#include "REditZyq.h"
#include "RFindItemDelegate.h"
#include "RProgress.h"
#include "RResultRelays.h"
#include "RealWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTest>

namespace {

using namespace RealWindow;

class FindPanelsXvfb : public OnXServer<FindPanelsFixture>
{
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ShowActive(fFrame, QSize(1100, 800)));
        fWindow->UpdateMenuSearch();
        TFormFindStrings::fRange = 0;
        TFormFindStrings::fType = 0;
        TFormFindStrings::fMinLength = 5;
        TFormFindStrings::fRequireNull = 0;
        TFormFindStrings::fMatchingChars = 117;
    }
};

TEST_F(FindPanelsXvfb, FindStringsFillsThePanelAndItsRowsSelectTheHits)
{
    const QByteArray text = "first line\nab\nsecond\ncd\nthirdword\n";
    TFormEdit* edit = Open(QStringLiteral("five.txt"), text, QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    const QString path = edit->GetFile()->GetName();
    edit->GetMainEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));

    WindowDriver driver([] { return FormFindStrings; }, PressReturn());
    ASSERT_TRUE(XKeys({QStringLiteral("alt+d")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->MenuFind->isVisible(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("i")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status().startsWith(QLatin1String("Found ")); }, 30000))
        << Status().toStdString();
    ASSERT_TRUE(fWindow->DockOutputFind->isVisible());
    ASSERT_EQ(FindGrid()->model()->rowCount(), 4);
    EXPECT_EQ(Data(FindGrid(), 0, 0, Qt::DisplayRole).toString(), QStringLiteral("Found 3 ASCII strings."));
    EXPECT_EQ(FindGrid()->currentIndex().row(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindGrid()->hasFocus(); }, 5000));

    // The found text of the first hit row is painted bold: more ink than the same text in the normal weight.
    const QImage shot = Shot(QStringLiteral("find-panels.png"));
    const QRect value = CellOnScreen(FindGrid(), 1, 2);
    const QString encoded = Data(FindGrid(), 1, 2, Qt::DisplayRole).toString();
    const auto pieces = RFindItemDelegate::LayoutValue(encoded, FindGrid()->font(), 0, value.width() - 2);
    ASSERT_FALSE(pieces.empty());
    const RFindItemDelegate::Piece* found = nullptr;
    for (const auto& piece : pieces)
        if (piece.kind == 0x8000)
            found = &piece;
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, QStringLiteral("first line"));
    const QRect foundRect(value.left() + 2 + found->x, value.top() + 1, found->width, value.height() - 2);
    const QRgb background = GrabProbe::Background(shot, QRect(value.right() - 20, value.top() + 2, 10, 4));
    const int boldInk = GrabProbe::Ink(shot, foundRect, background);
    QImage normal(foundRect.size(), QImage::Format_RGB32);
    normal.fill(background);
    {
        QPainter painter(&normal);
        painter.setFont(FindGrid()->font());
        painter.setPen(FindGrid()->palette().color(QPalette::Text));
        painter.drawText(normal.rect(), Qt::AlignLeft | Qt::AlignVCenter, found->text);
    }
    const int normalInk = GrabProbe::Ink(normal, normal.rect(), background);
    EXPECT_GT(boldInk, normalInk + normalInk / 8) << boldInk << " against " << normalInk;

    // Down twice from the header row: the second hit is selected in the document.
    ASSERT_TRUE(XKeys({QStringLiteral("Down"), QStringLiteral("Down")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindGrid()->currentIndex().row() == 2; }, 5000));
    EXPECT_EQ(edit->GetSelStart(), 14);
    EXPECT_EQ(edit->GetSelSize(), 6);
    ASSERT_TRUE(XKeys({QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isAncestorOf(QApplication::focusWidget()); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("Delete"), QStringLiteral("ctrl+s")}));
    QByteArray expected = text;
    expected.remove(14, 6);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll() == expected;
        },
        10000))
        << "the file lost the second string";
}

TEST_F(FindPanelsXvfb, FindInFilesImportsAndOpensAHit)
{
    const QString target = fDir.Write(QStringLiteral("target.bin"), QByteArray("0123456789abcdef"));
    const QString csv =
        fDir.Write(QStringLiteral("hits.csv"), "File,Address,Size,Value\r\n"
                                               "Found 1 occurrences of 'ab' in file '" +
                                                   target.toUtf8() + "'.,,,\r\n" + target.toUtf8() + ",10,2,ab\r\n");
    fChosen = QStringList{csv};
    fWindow->ResultRelays()->On_ShowOutput(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FilesGrid()->isVisible(); }, 5000));
    FilesGrid()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FilesGrid()->hasFocus(); }, 5000));

    // The context menu by a right click into the grid, then its Import entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
    const QPoint inside = FilesGrid()->viewport()->mapToGlobal(FilesGrid()->viewport()->rect().center());
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y()),
                                 QStringLiteral("click"), QStringLiteral("3")}),
              0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FormOutputFindInFiles->GetContextMenu() && FormOutputFindInFiles->GetContextMenu()->isVisible(); },
        5000));
    ASSERT_TRUE(XKeys({QStringLiteral("i")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FilesList()->GetTotalFindResults() == 1; }, 5000));
    EXPECT_EQ(FormOutputFindInFiles->LabelFindInFiles->text(), QStringLiteral("1"));
    Shot(QStringLiteral("find-in-files-import.png"));

    FilesGrid()->setFocus();
    FilesGrid()->setCurrentIndex(FilesGrid()->model()->index(1, 0));
    ASSERT_TRUE(XKeys({QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gEdit && gEdit->GetFile()->GetName() == target; }, 10000));
    EXPECT_EQ(gEdit->GetSelStart(), 10);
    EXPECT_EQ(gEdit->GetSelSize(), 2);
    ASSERT_TRUE(gEdit->GetFindRanges());
    EXPECT_EQ(gEdit->GetFindRanges()->GetTotalFindResults(), 1);
}

} // namespace
