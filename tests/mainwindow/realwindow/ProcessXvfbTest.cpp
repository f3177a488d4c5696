// The process commands in the main window on a real X server, over a process layer that lists no processes:
// "-process:" shows its error box and opens nothing, View > Process brings the Process dock with its
// empty grid and the empty bar (probed in a picture of the screen), and the grid's menu holds its entries. Keys
// and clicks go through the X server.

#include "FormOutputProcess.h"
#include "InProcessSource.h"
#include "OnXServer.h"
#include "RProcess.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RealWindow.h"
#include "StatusWindowFixture.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QTest>

namespace {

using namespace RealWindow;

class ProcessXvfb : public OnXServer<StatusWindowFixture>
{
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RProcess::InstallSource(std::make_unique<InProcessSource>());
        ASSERT_TRUE(ShowActive(fFrame, QSize(1270, 860), QPoint(0, 0)));
    }
    void TearDown() override
    {
        OnXServer::TearDown();
        RProcess::Deinitialize();
    }

    std::optional<StartUpProgress> fProgress;
};

} // namespace

TEST_F(ProcessXvfb, CommandLineErrorsTheEmptyPanelAndItsMenu)
{
    {
        BoxReturner boxes;
        EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-process:1234")), -1);
        EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-process:foo")), -1);
        EXPECT_EQ(boxes.texts, QStringList({QStringLiteral("Error: Could not load process 1234."),
                                            QStringLiteral("Error: Could not load process foo.")}));
    }
    EXPECT_EQ(gEdit, nullptr);

    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
    ASSERT_TRUE(XKeys({QStringLiteral("alt+v")}));
    QMenu* view = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (view = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000));
    // View > Output Windows > Process: a mnemonic of its own opens or triggers at once; a shared one moves to the
    // entry, and Return takes it. Each key has arrived once the menu moved to another entry or did what it does.
    QMenu* output = fWindow->MenuViewOutput;
    for (int i = 0; i < 6 && QApplication::activePopupWidget() != output; ++i) {
        const QAction* was = view->activeAction();
        XKeys({QStringLiteral("o")});
        (void)QTest::qWaitFor(
            [&] { return QApplication::activePopupWidget() == output || view->activeAction() != was; }, 5000);
        if (QApplication::activePopupWidget() == view && view->activeAction() == output->menuAction()) {
            XKeys({QStringLiteral("Return")});
            (void)QTest::qWaitFor([&] { return QApplication::activePopupWidget() == output; }, 5000);
        }
    }
    ASSERT_EQ(QApplication::activePopupWidget(), output);
    for (int i = 0; i < 6 && !fWindow->DockOutputProcess->isVisible(); ++i) {
        const QAction* was = output->activeAction();
        XKeys({QStringLiteral("p")});
        (void)QTest::qWaitFor([&] { return fWindow->DockOutputProcess->isVisible() || output->activeAction() != was; },
                              5000);
        if (output->isVisible() && output->activeAction() == fWindow->ActionViewProcess) {
            XKeys({QStringLiteral("Return")});
            (void)QTest::qWaitFor([&] { return fWindow->DockOutputProcess->isVisible(); }, 5000);
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->DockOutputProcess->isVisible(); }, 5000));
    ASSERT_TRUE(FormOutputProcess);
    EXPECT_EQ(fWindow->DockOutputProcess->windowTitle(), QStringLiteral("Process"));

    // Seven headers, one row of empty cells, an empty label.
    QAbstractItemModel* model = FormOutputProcess->GridProcess->model();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(model->columnCount(), 7);
    const QStringList headers = {"Heap Address", "Heap Size", "Local Start", "Flags", "State", "Type", "Module"};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), headers[column]);
        EXPECT_TRUE(model->data(model->index(0, column), Qt::DisplayRole).toString().isEmpty());
    }
    EXPECT_TRUE(FormOutputProcess->LabelProcess->text().isEmpty());

    // The empty bar in the picture: slot 107 on the outline at (4, 4), slot 108 inside. The dock takes its new
    // height as the window lays out, on the request the resize posts.
    fWindow->resizeDocks({fWindow->DockOutputProcess}, {260}, Qt::Vertical);
    QCoreApplication::sendPostedEvents();
    RPaintBox* box = FormOutputProcess->PaintBoxProcess;
    ASSERT_GT(box->width(), 8);
    ASSERT_GT(box->height(), 8);
    const QImage shot = Shot(QStringLiteral("process-panel.png"));
    const QRgb outline = gTheme->GetQColor(107).rgb() & 0xFFFFFF;
    const QRgb fill = gTheme->GetQColor(108).rgb() & 0xFFFFFF;
    const int w = box->width();
    const int h = box->height();
    for (const QPoint& corner : {QPoint(4, 4), QPoint(w - 4, 4), QPoint(4, h - 4), QPoint(w - 4, h - 4)})
        EXPECT_EQ(shot.pixel(box->mapToGlobal(corner)) & 0xFFFFFF, outline) << corner.x() << "," << corner.y();
    EXPECT_EQ(shot.pixel(box->mapToGlobal(QPoint(w / 2, h / 2))) & 0xFFFFFF, fill);

    // The grid's menu by a right click.
    RTableView* grid = FormOutputProcess->GridProcess;
    ASSERT_TRUE(XClick(grid->viewport()->mapToGlobal(QPoint(20, 5)), 3));
    QMenu* menu = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text();
    for (const char* entry : {"&Export CSV...", "Column &Display Format", "Allow &Docking"})
        EXPECT_TRUE(titles.contains(QString::fromLatin1(entry))) << entry;
    QStringList formats;
    for (QAction* action : FormOutputProcess->GetDisplayFormatMenu()->actions())
        formats << action->text();
    for (const char* entry : {"Heap &Address Column", "Heap &Size Column", "&Local Start Column", "Select &by"})
        EXPECT_TRUE(formats.contains(QString::fromLatin1(entry))) << entry;
    XKeys({QStringLiteral("Escape")});
}

TEST_F(ProcessXvfb, OpenProcessIsInTheFileMenuAndOnItsShortcut)
{
    EXPECT_TRUE(fWindow->MenuFile->actions().contains(fWindow->ActionFileOpenProcess));
    EXPECT_TRUE(fWindow->ActionFileOpenProcess->isVisible());
    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
    BoxReturner boxes;
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+shift+o")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 10000));
    EXPECT_EQ(boxes.texts, QStringList({QStringLiteral("Error: No processes could be located.")}));
}
