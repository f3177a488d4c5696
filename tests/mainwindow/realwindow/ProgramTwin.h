#pragma once

// The program's twin: the same main window built in the test process, on the test's own virtual screen of the
// program's size, started the way main starts it (over the sandbox's earlier run) and given the program's command
// line in a folder of the same files. Its widgets give the places of cells and panels in the program's pictures: a
// rectangle of a twin's widget, moved by the program window's origin on its screen, is where the program draws the same
// thing.

#include "BuildPaths.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "GrabProbe.h"
#include "ProgramUnderX.h"
#include "RApplication.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "REditZyq.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RRepository.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RStyleUnix.h"
#include "RSyntaxList.h"
#include "RTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

namespace realwindow {

class ProgramTwin
{
public:
    ~ProgramTwin()
    {
        QCoreApplication::sendPostedEvents();
        // The project is the process's, not the window's: one the twin was given would outlive it and be
        // checked for changes on disk by a later case's twin, long after its sandbox went.
        if (fFrame)
            Window()->ProjectCommands()->SetProject(nullptr);
        delete fFrame;
        // The style and palette are the application's: a case after this one measures its own widgets as a fresh
        // process draws them.
        if (fRestyled) {
            QApplication::setStyle(fFormerStyle);
            QApplication::setPalette(fFormerPalette);
        }
        if (fAskInstalled)
            RMainDocumentOpen::fAsk = fProgramAsk;
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // What main does up to the event loop, here, with the program's command line run in folder. The configuration
    // is the one the program reads (the same folders).
    void Start(const QString& folder, const QStringList& arguments)
    {
        // The program it stands for has started before in the folders it reads (this process's), as the
        // sandbox's program will have, unless the case is about the first start.
        if (ProgramUnderX* sandbox = ProgramUnderX::Current(); sandbox && !sandbox->IsFirstStart()) {
            const std::string failure =
                earlierrun::Write(QProcessEnvironment::systemEnvironment(), qEnvironmentVariable("DISPLAY"));
            ASSERT_TRUE(failure.empty()) << failure;
        }
        ASSERT_EQ(gProject, nullptr) << "an earlier case left the process a project: the twin would check it";
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        InstallAsk();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        // The syntaxes' part of the file the program wrote must be read to read the rest.
        R_InstallSyntaxes();
        gConfig->ReadStartupInfo();
        gApplication->InstallFonts();
        gConfig->CreateDefaultFonts();
        fFormerStyle = QApplication::style()->name();
        fFormerPalette = QApplication::palette();
        fRestyled = true;
        RStyleUnix::Install(0);
        fFrame = new TFormZyqEdWindow(nullptr);
        // The built-in templates and scripts come from the program's own data folder, as the program's do.
        if (gRepository) {
            gRepository->SetFoldersForTest(QString(),
                                           QFileInfo(QString::fromUtf8(buildpaths::Program())).absolutePath() +
                                               QStringLiteral("/Data"));
            gRepository->Read();
        }
        TFormZyqEd* window = fFrame->MainWindow();
        window->setUpdatesEnabled(false);
        QApplication::setPalette(gTheme->BuildPaletteForApplication());
        ASSERT_EQ(window->ReadStartupInfo(), 0);
        // Without the syntaxes it read: their parsers and files would be looked for beside this test program.
        R_SyntaxList().Clear();
        ASSERT_FALSE(window->fFullScreen || window->fMaximized) << "the twin starts as the program does";
        fFrame->show();
        window->setUpdatesEnabled(true);
        window->ShowTitle();
        ASSERT_TRUE(QDir::setCurrent(folder));
        window->CommandLine()->Run(QStringList{buildpaths::Program()} + arguments);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame, kStepMs));
        MovePointerOff(fFrame);
    }

    // The pointer of this process's screen rests where an earlier case left it; over the twin it would hover a
    // widget, whose status tip covers the status bar and whose hover look the program lacks. It goes to a corner of
    // the screen outside the twin.
    static void MovePointerOff(const QWidget* frame)
    {
        QScreen* screen = frame->screen();
        ASSERT_TRUE(screen);
        const QRect all = screen->geometry();
        const QRect over = frame->frameGeometry();
        QPoint away = all.bottomRight();
        for (const QPoint& corner : {all.bottomRight(), all.bottomLeft(), all.topRight(), all.topLeft()}) {
            if (!over.contains(corner)) {
                away = corner;
                break;
            }
        }
        ASSERT_FALSE(over.contains(away)) << "the twin covers the whole screen";
        QCursor::setPos(screen, away);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos(screen) == away; }, kStepMs))
            << "the pointer did not move off the twin";
        // The twin's widgets have seen it leave (which takes a status tip away).
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->underMouse(); }, kStepMs)) << "the twin kept the pointer";
    }

    // Turns the twin's events until the condition holds.
    static bool WaitFor(const std::function<bool()>& condition, int ms = kStartMs)
    {
        return QTest::qWaitFor(condition, ms);
    }

    TFormZyqEd* Window() const { return fFrame->MainWindow(); }
    QWidget* Frame() const { return fFrame; }

    // Top-left corner of a window on its screen, and its size; -1 for each when the window is gone.
    static QPoint WindowOrigin(const QString& windowId, const QString& display, QSize* size = nullptr)
    {
        QRect rect = XOn(display).Geometry(windowId);
        if (rect.isEmpty())
            rect = QRect(-1, -1, -1, -1);
        if (size)
            *size = rect.size();
        return rect.topLeft();
    }

    // Reads where the program's window lies on its screen; false unless it comes to the twin's size (a window
    // just shown may still be taking its size from the window manager).
    bool Place(const QString& windowId, const QString& display)
    {
        QSize size;
        return QTest::qWaitFor(
            [&] {
                fOrigin = WindowOrigin(windowId, display, &size);
                return size == fFrame->size();
            },
            kStepMs);
    }
    QPoint Origin() const { return fOrigin; }

    // A rectangle of the twin's widget, in the program's screen.
    QRect OnScreen(const QWidget* widget, const QRect& local) const
    {
        return QRect(widget->mapTo(fFrame, local.topLeft()) + fOrigin, local.size());
    }

    // A byte's hex cell in a hex view of the twin, on the program's screen, inset so that a probe stays inside it.
    QRect HexCell(const REditZyq* editor, int byte) const
    {
        const double digits = editor->GetCharWidthForArea(0) * editor->GetCharsPerByteLeft();
        const int x = editor->GetAddressWidth() + int(editor->GetXPositions(0)[byte % editor->GetDataWidth()]);
        const QRect local(x, editor->RowToPixel(byte / editor->GetDataWidth()), int(digits), editor->GetRowHeight());
        return OnScreen(editor, local).adjusted(1, 1, -1, -1);
    }

    // The program's picture, shot by shoot until it does, shows at the place of the twin widget's rectangle local
    // what the twin draws there now, up to a 200th of its pixels; what names the thing drawn in a failure.
    void ExpectDrawnAlike(const std::function<QImage()>& shoot, const QWidget* widget, const QRect& local,
                          const std::string& what) const
    {
        ExpectDrawnAlikeIn(shoot, fFrame, fOrigin, widget, local, what);
    }

    // The same for a widget of another of the twin's windows, top, whose program's counterpart lies at origin.
    static void ExpectDrawnAlikeIn(const std::function<QImage()>& shoot, QWidget* top, const QPoint& origin,
                                   const QWidget* widget, const QRect& local, const std::string& what)
    {
        // The twin's own views fill in as their models deliver (a file tree's rows come from a thread): its
        // picture is taken again until the place holds something. The place is read after the posted layouts ran.
        QPoint inTwin;
        QImage drawn;
        const auto inked = [&] {
            QCoreApplication::sendPostedEvents();
            QTest::qWait(100);
            drawn = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
            inTwin = widget->mapTo(top, local.topLeft());
            const QRect twinRect(inTwin, local.size());
            return GrabProbe::Ink(drawn, twinRect, GrabProbe::Background(drawn, twinRect)) > 20;
        };
        ASSERT_TRUE(QTest::qWaitFor(inked, kStepMs)) << "the twin drew no " << what;
        const QRect place(inTwin + origin, local.size());
        const int allowed = place.width() * place.height() / 200;
        const QImage shot = ShotUntil(
            shoot, [&](const QImage& s) { return GrabProbe::Mismatches(s, place, drawn, inTwin) <= allowed; });
        ASSERT_FALSE(shot.isNull());
        const int mismatches = GrabProbe::Mismatches(shot, place, drawn, inTwin);
        // The twin's side of a mismatch is kept beside the program's shots.
        if (mismatches > allowed) {
            QString name = QString::fromStdString(what);
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            drawn.copy(QRect(inTwin, local.size()))
                .save(RealWindow::GrabPath(QStringLiteral("twin-") + name + QStringLiteral(".png")));
        }
        EXPECT_LE(mismatches, allowed) << "the program does not show " << what;
    }

    // The program's status bar shows the message (or the warning, on the warning's colours) as the twin draws it.
    void ExpectStatus(const std::function<QImage()>& shoot, const QString& text, bool warning = false) const
    {
        TFormZyqEd* twin = Window();
        if (warning)
            twin->ShowStatusWarning(text, -1, 0);
        else
            twin->ShowStatusMessage(text, 0);
        const RStatusLabel* label = twin->Status()->GetStatusLabel(RStatusBar::kStatusMessage);
        ASSERT_TRUE(label);
        const QRect local(0, 0, std::min(label->width(), label->fontMetrics().horizontalAdvance(text) + 12),
                          label->height());
        ExpectDrawnAlike(shoot, label, local, "the status \"" + text.toStdString() + "\"");
    }

    // The twin's picture of a modal box or dialog, and its focused button: the words on that button and where it
    // lies in the picture.
    struct Box
    {
        QImage picture;
        QString focusText;
        QRect focus;
    };

    // The box or dialog that open shows (running it as the program runs its own), grabbed once it is shown and
    // active; the box is then rejected and open returns.
    static Box DrawnBox(const std::function<void()>& open)
    {
        Box drawn;
        const ScopedDrawing drawing;
        QTimer::singleShot(0, [&drawn] {
            QWidget* box = nullptr;
            if (!QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) && box->isVisible(); },
                                 kStepMs))
                return;
            // An inactive box draws no focus.
            if (QTest::qWaitForWindowActive(box, kStepMs)) {
                QTest::qWait(100);
                drawn.picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
                if (auto* button = qobject_cast<QAbstractButton*>(box->focusWidget())) {
                    drawn.focusText = button->text();
                    drawn.focus = QRect(button->mapTo(box, QPoint(0, 0)), button->size());
                }
            }
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
            else
                box->close();
        });
        open();
        return drawn;
    }

    // The program's window id, found by shots until one does, looks as drawn (the twin's DrawnBox): the same size,
    // at most a 200th of its pixels apart, and its focused button focusText drawn as the twin draws it to a 100th of
    // its pixels; what names it in a failure.
    static void ExpectWindowAlike(const std::function<QImage()>& shoot, const QString& windowId, const QString& display,
                                  const Box& drawn, const QString& focusText, const std::string& what)
    {
        ASSERT_FALSE(drawn.picture.isNull()) << "the twin drew no " << what;
        ASSERT_EQ(drawn.focusText, focusText) << "the twin's " << what << " focuses another button";
        QSize size;
        const QPoint origin = WindowOrigin(windowId, display, &size);
        ASSERT_EQ(size, drawn.picture.size()) << what << " is not the twin's size";
        const QRect place(origin, size);
        const QRect button = drawn.focus.translated(origin);
        const int allowed = size.width() * size.height() / 200;
        const int allowedOnButton = drawn.focus.width() * drawn.focus.height() / 100;
        const auto alike = [&](const QImage& s) {
            return GrabProbe::Mismatches(s, place, drawn.picture, QPoint(0, 0)) <= allowed &&
                   GrabProbe::Mismatches(s, button, drawn.picture, drawn.focus.topLeft()) <= allowedOnButton;
        };
        const QImage shot = ShotUntil(shoot, alike);
        ASSERT_FALSE(shot.isNull());
        EXPECT_LE(GrabProbe::Mismatches(shot, place, drawn.picture, QPoint(0, 0)), allowed)
            << "the program's " << what << " does not look as the twin draws it";
        EXPECT_LE(GrabProbe::Mismatches(shot, button, drawn.picture, drawn.focus.topLeft()), allowedOnButton)
            << "the program's " << what << " does not draw " << focusText.toStdString() << " focused";
    }

private:
    // The twin answers only the questions a case draws through DrawnBox. Any other (its own checks when the test
    // process's windows take the focus, say) fails the case and is answered as Escape would: shown, it would wait
    // for a click that no one gives.
    void InstallAsk()
    {
        fProgramAsk = RMainDocumentOpen::fAsk;
        fAskInstalled = true;
        RMainDocumentOpen::fAsk = [ask = fProgramAsk](
                                      QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                                      const QString& label1, int role1, const QString& label2, int role2,
                                      const QString& label3, int role3, const QString& label4, int role4) {
            if (fDrawing > 0 && !QApplication::activeModalWidget())
                return ask(icon, text, checkText, check, label1, role1, label2, role2, label3, role3, label4, role4);
            ADD_FAILURE() << "the twin asked \"" << text.toStdString() << "\" outside a box the case draws";
            return int(QMessageBox::RejectRole);
        };
    }

    struct ScopedDrawing
    {
        ScopedDrawing() { ++fDrawing; }
        ~ScopedDrawing() { --fDrawing; }
        ScopedDrawing(const ScopedDrawing&) = delete;
        ScopedDrawing& operator=(const ScopedDrawing&) = delete;
    };
    static inline int fDrawing = 0;

    QString fFormerStyle;
    QPalette fFormerPalette;
    bool fRestyled = false;
    RMainDocumentOpen::AskFunction fProgramAsk;
    bool fAskInstalled = false;
    bool fOwnProgress = false;
    TFormZyqEdWindow* fFrame = nullptr;
    QPoint fOrigin;
};

// The program on a virtual X server with its twin beside it, both over the sandbox's configuration: the twin runs
// start.txt in a folder of its own, the program the work folder's start.txt (which the test writes).
class ProgramBesideTwin : public ProgramUnderX
{
protected:
    // The twin ran in its folder, which goes with the sandbox.
    void TearDown() override
    {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        ProgramUnderX::TearDown();
    }

    // The twin first, then the program with the extra variables, up to its focused main window.
    bool StartBesideTwin(const QProcessEnvironment& extra)
    {
        const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
        QFile start(twinFolder + QStringLiteral("/start.txt"));
        if (!QDir().mkpath(twinFolder) || !start.open(QIODevice::WriteOnly) || start.write("start\n") != 6)
            return false;
        start.close();
        UseSandboxFolders();
        fTwin.Start(twinFolder, {QStringLiteral("start.txt")});
        if (::testing::Test::HasFatalFailure())
            return false;
        fDisplay = StartServer();
        if (fDisplay.isEmpty())
            return false;
        StartProgram(fDisplay, {QStringLiteral("-debug"), Work(QStringLiteral("start.txt"))}, extra);
        if (!WaitForOutput("Finished Startup", kStartMs))
            return false;
        const QString title = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("start.txt"));
        if (!WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs))
            return false;
        Focus(fDisplay);
        return true;
    }

    ProgramTwin fTwin;
    QString fDisplay;
};

} // namespace realwindow
