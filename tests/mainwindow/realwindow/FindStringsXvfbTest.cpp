// Find Strings in the main window on a real X server, driven by keys sent through the X server: Alt+D opens the
// Find menu, "i" its Find Strings entry, Enter runs the dialog. The hits are painted in the theme's find colour
// (a picture of the screen is kept in ZYQ_GRAB_DIR and probed at the cells the editor's layout gives), and Esc
// pressed during the scan of a file cancels it.

#include "FormEdit.h"
#include "FormFindStrings.h"
#include "GrabProbe.h"
#include "OnXServer.h"
#include "REditZyq.h"
#include "RFindRanges.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RUtilCore.h"
#include "RealWindow.h"
#include "StatusWindowFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

using namespace RealWindow;

// Where the scan of the main thread's progress waits for its cancel; -1 when it runs freely.
std::atomic<Rint64> gHoldScanAt{-1};

// The progress clock while a scan is held: once the scan has come to gHoldScanAt, the clock keeps it until Esc has
// cancelled it, turning the events meanwhile as the progress turns them, so that Esc comes during the scan however
// fast the scan runs. Held once.
Ruint64 HoldingClock()
{
    static bool holding = false;
    const Ruint64 now = R_GetTime();
    if (QThread::currentThread() != QCoreApplication::instance()->thread() || holding || !gProgressMain ||
        gHoldScanAt.load() < 0 || gProgressMain->depth.load() <= 0 || gProgressMain->position.load() < gHoldScanAt)
        return now;
    holding = true;
    // A cancel that never comes lets the scan end after a minute, which its count then shows.
    QDeadlineTimer giveUp(60000);
    while (gProgressMain->cancelState.load() == 0 && !giveUp.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    gHoldScanAt = -1;
    holding = false;
    return now;
}

class FindStringsXvfb : public OnXServer<StatusWindowFixture>
{
protected:
    void SetUp() override
    {
        // The application makes the progress objects at start-up; the scan and its Esc go through them.
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ShowActive(fFrame, QSize(1100, 800)));
        // The menus as start-up leaves them.
        fWindow->UpdateMenuSearch();
        // The search is the only one: the settings left by another run do not count.
        TFormFindStrings::fRange = 0;
        TFormFindStrings::fType = 0;
        TFormFindStrings::fMinLength = 5;
        TFormFindStrings::fRequireNull = 0;
        TFormFindStrings::fMatchingChars = 117;
    }

    void TearDown() override
    {
        gHoldScanAt = -1;
        R_SetProgressClock(nullptr);
        OnXServer::TearDown();
    }

    // Alt+D, then the entry, then Return in the dialog; waits until the command has finished.
    void RunFromTheMenu(bool escapeDuringScan)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
        WindowDriver driver([] { return FormFindStrings; }, PressReturn());
        bool escaped = false;
        bool handedBack = false;
        Poller escape([&] {
            if (!escapeDuringScan)
                return true;
            if (!driver.Done() || !gProgressMain || gProgressMain->depth.load() <= 0)
                return false;
            // Without a window manager the keyboard of a closed dialog falls to the window under the pointer, which
            // an earlier case may have left anywhere: the main window takes it back first, a turn before the key.
            if (!handedBack) {
                fFrame->activateWindow();
                handedBack = true;
                return false;
            }
            escaped = XKeys({QStringLiteral("Escape")});
            return escaped;
        });
        ASSERT_TRUE(XKeys({QStringLiteral("alt+d")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->MenuFind->isVisible(); }, 5000))
            << "the Find menu is not open";
        ASSERT_TRUE(XKeys({QStringLiteral("i")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Status().startsWith(QLatin1String("Found ")); }, 60000))
            << Status().toStdString();
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(escapeDuringScan, escaped);
    }
};

TEST_F(FindStringsXvfb, TheMenuEntryFindsAndPaintsTheStrings)
{
    EXPECT_FALSE(fWindow->ActionSearchFindStrings->isEnabled()) << "no document is active";
    QByteArray bytes(4096, '\0');
    bytes.replace(0x23, 8, "firstrun");
    bytes.replace(0x400, 9, "secondone");
    bytes.replace(0xF00, 11, "thirdstring");
    TFormEdit* edit = Open(QStringLiteral("three.bin"), bytes, QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(fWindow->ActionSearchFindStrings->isEnabled());
    edit->GetMainEditor()->setFocus();

    RunFromTheMenu(false);
    EXPECT_EQ(QStringLiteral("Found 3 strings."), Status());
    EXPECT_TRUE(fWindow->DockOutputFind->isVisible());
    ASSERT_TRUE(edit->GetFindRanges());
    EXPECT_EQ(3, edit->GetFindRanges()->GetTotalFindResults());

    // The picture, once the document has repainted.
    REditZyq* editor = edit->GetMainEditor();
    editor->repaint();
    const QImage shot = Shot(QStringLiteral("find-strings.png"));
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir(GrabDir()).exists());
    EXPECT_TRUE(QFile::exists(GrabDir() + QStringLiteral("/find-strings.png")));

    // A byte's hex cell, as the editor lays it out, inset so that the probe stays inside it.
    const int perRow = editor->GetDataWidth();
    ASSERT_GT(perRow, 0);
    const double digits = editor->GetCharWidthForArea(0) * editor->GetCharsPerByteLeft();
    auto cell = [&](int byte) {
        const int x = editor->GetAddressWidth() + int(editor->GetXPositions(0)[byte % perRow]);
        const QPoint topLeft = editor->mapToGlobal(QPoint(x, editor->RowToPixel(byte / perRow)));
        return QRect(topLeft, QSize(int(digits), editor->GetRowHeight())).adjusted(1, 1, -1, -1);
    };
    RTextColor find(-1, -1);
    find.ApplyColor(gTheme->GetFindColor());
    const QRgb findBack = R_MakeQColor(find.back).rgb() & 0xFFFFFF;
    const QRgb hit = GrabProbe::Background(shot, cell(0x24));
    const QRgb outside = GrabProbe::Background(shot, cell(0x31));
    EXPECT_FALSE(GrabProbe::Differs(hit, findBack, 8)) << std::hex << hit << " against " << findBack;
    EXPECT_TRUE(GrabProbe::Differs(outside, findBack, 8)) << std::hex << outside;
    // The byte outside has the plain background of its row's other free cells.
    EXPECT_FALSE(GrabProbe::Differs(outside, GrabProbe::Background(shot, cell(0x3E)), 8));
}

TEST_F(FindStringsXvfb, EscDuringTheScanOfALargeFileCancels)
{
    // 16 MiB of zeros with a string at every MiB; the scan waits half-way for Esc to cancel it.
    constexpr qint64 kSize = qint64(16) << 20;
    const QString name = fDir.Path(QStringLiteral("large.bin"));
    {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(kSize));
        for (qint64 at = 0; at < kSize; at += 1 << 20) {
            ASSERT_TRUE(out.seek(at));
            ASSERT_EQ(8, out.write("abcdefgh", 8));
        }
    }
    TFormEdit* edit = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &edit),
              0);
    ASSERT_TRUE(edit);
    ASSERT_EQ(0, fWindow->MainDocumentNew()->ChangeFileInterface(edit, QStringLiteral("&Hex"), 0, 0));
    edit->GetMainEditor()->setFocus();

    gHoldScanAt = kSize / 2;
    R_SetProgressClock(&HoldingClock);
    RunFromTheMenu(true);
    EXPECT_EQ(-1, gHoldScanAt.load()) << "the scan never reached the middle of the file";
    ASSERT_TRUE(edit->GetFindRanges());
    const Rint64 found = edit->GetFindRanges()->GetTotalFindResults();
    EXPECT_LT(found, kSize >> 20) << "the scan ran to its end";
    EXPECT_EQ(QStringLiteral("Found %1 strings.").arg(found), Status());
}

} // namespace
