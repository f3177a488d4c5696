#pragma once

// The options dialog's real-window tests: the program on a virtual X server beside its twin, over a configuration
// the test writes into the sandbox, and the Tab presses between a dialog's fields as a dialog built in this process
// counts them.

#include "FormInsertSymbol.h"
#include "FormOptions.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "ProgramUnderX.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RMainGlobals.h"

#include <QImage>
#include <QTest>
#include <memory>

namespace realwindow {

class OptionsProgramUnderX : public ProgramUnderX
{
protected:
    // The sandbox's folders as the program's, and a configuration of defaults for one instance; the caller adds
    // what it needs, writes it (gConfig->Write) and drops the window once it measured its dialogs.
    std::unique_ptr<TFormZyqEdWindow> UseSandboxConfiguration()
    {
        UseSandboxFolders();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        auto frame = std::make_unique<TFormZyqEdWindow>(nullptr);
        gConfig->CreateDefaults();
        gConfig->fCheckOnlyOne = 0;
        // Written by an earlier run: the program starts as a later start, without the first start's wizard.
        gConfig->fFirstRun = 0;
        // The configuration holds none of the built-in templates: no offer of the shipped ones may stop the start.
        gConfig->fRepositoryAskInstall = 0;
        return frame;
    }

    // The Tab presses from one widget of a shown window to another; -1 when they never get there.
    static int TabsBetween(QWidget* window, QWidget* from, QWidget* to)
    {
        from->setFocus(Qt::OtherFocusReason);
        for (int n = 1; n < 200; ++n) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            if (window->focusWidget() == to)
                return n;
        }
        return -1;
    }

    // The file, in the program's folder and the twin's, opened by both; the program's window at the twin's size
    // and activated by a click.
    void StartBesideTwin(ProgramTwin& twin, const QString& name, const QByteArray& bytes)
    {
        const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
        ASSERT_TRUE(QDir().mkpath(twinFolder));
        for (const QString& folder : {Work(QString()), twinFolder + QLatin1Char('/')}) {
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QStringList arguments{name};
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
        twin.Start(twinFolder, arguments);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ProgramTwin::WaitFor([&] { return gEdit != nullptr; }));
        const bool started = WaitForOutput("Finished Startup", kStartMs);
        if (!started)
            Shot(fDisplay, QStringLiteral("start-unfinished.png"));
        ASSERT_TRUE(started) << fOut.toStdString() << fProgram.readAllStandardError().toStdString()
                             << "\nshown: " << ShownTitles(fDisplay).toStdString();
        const QString title = QStringLiteral("Zyq Editor - ") + Work(name);
        ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs))
            << "no window titled " << title.toStdString() << "; shown: " << ShownTitles(fDisplay).toStdString();
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("windowsize"), QStringLiteral("--sync"), fWindowId, QStringLiteral("1200"),
                        QStringLiteral("900")},
                       fDisplay),
                  QString());
        twin.Frame()->resize(1200, 900);
        // The twin's layouts follow its resize through posted events: run them before it is measured.
        ASSERT_TRUE(ProgramTwin::WaitFor([&] {
            QCoreApplication::sendPostedEvents();
            return twin.Frame()->size() == QSize(1200, 900);
        }));
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(twin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";
        // Without a window manager the window takes shortcuts only once a click has activated it.
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QStringLiteral("--window"), fWindowId, QStringLiteral("400"),
                        QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")},
                       fDisplay),
                  QString());
        Focus(fDisplay);
    }

    // The options dialog built in this process over the sandbox's configuration, on the page (or the first) at the
    // size, shown, active and settled, for measuring where its fields and rows are.
    static std::unique_ptr<TFormOptions> MeasuringDialog(const QSize& size = QSize(), int page = -1)
    {
        auto dialog = std::make_unique<TFormOptions>(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                                  Qt::WindowCloseButtonHint);
        dialog->Setup();
        if (page >= 0)
            dialog->ShowGroup(page);
        if (size.isValid())
            dialog->resize(size);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        (void)QTest::qWaitForWindowActive(dialog.get());
        Settle(dialog.get());
        return dialog;
    }

    // Runs the work a shown window's widgets queued, so that it lies as the program's copy does once a user sees
    // it. A scroll area shows or hides its bars through a queued call: before it ran, a list's viewport is a bar's
    // height short and a typed row scrolls one row further. Waiting for the window to be active is no such wait:
    // in this process's first case the activation never comes and the wait runs out after turning events for five
    // seconds, in a later one it comes at once.
    static void Settle(QWidget* window)
    {
        (void)QTest::qWaitForWindowExposed(window, kStepMs);
        QCoreApplication::sendPostedEvents();
    }

    void PressTabs(int count)
    {
        if (count > 0)
            Keys(fDisplay, QStringList(count, QStringLiteral("Tab")));
    }

    bool WindowClosed(const QString& window) { return WindowGone(fDisplay, window); }

    QImage Grab(const QString& name) { return Shot(fDisplay, name); }

    // The OK button's place in a dialog built in this process.
    static QRect OkPlace(TFormOptions& dialog) { return PlaceIn(&dialog, dialog.ButtonOK); }

    // Waits until the program's options dialog has the keyboard and its OK button (at ok, see OkPlace) the focus.
    // The X server hands the keyboard to the dialog before the program has taken it in: Tab presses sent in between
    // are lost, and a count from OK ends elsewhere. The frame on OK is drawn only once the program activated the
    // dialog, and it marks the default button: OK with the focus, or the focus in a field that is no push button
    // (another push button with the focus takes the default). False, with a failure, when it never shows.
    bool WaitForOkFocus(const QString& dialog, const QRect& ok, const QString& grab)
    {
        // The dialog builds its pages before it takes the keyboard: on a loaded machine that takes a start's time.
        return TakesKeyboard(fDisplay, dialog, ok, grab, kStartMs);
    }

    // Clicks a text field of the window (field: its place there, as a dialog built in this process has it) and
    // waits until the program drew the field with the focus frame, so that the keys after the click start there.
    // The frame needs the program to have taken the click in a window it counts as active. A click taken in while
    // the field is still disabled (the page behind a window that just went is still being filled) is dropped, and a
    // window whose activation the program missed stays inactive though the X server gives it the keyboard: asking
    // the X server for the keyboard of the window that has it tells the program nothing. So when no frame comes,
    // the keyboard is handed to the main window and back, and the field is clicked again: a further click on a text
    // field only moves its cursor. False, with a failure, when the field never shows the focus.
    bool ClickToFocus(const QString& window, const QRect& field, const QString& grab)
    {
        const QPoint at = Geometry(fDisplay, window).topLeft() + field.center();
        const QRect placed = field.translated(Geometry(fDisplay, window).topLeft());
        QImage shot;
        bool clicked = true;
        const bool focused = WaitFor(
            [&] {
                if (!shot.isNull()) {
                    // The main window is blocked by the dialog: the program hands the keyboard on to the dialog at
                    // once, so only the hand back is waited for.
                    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), fWindowId}, fDisplay);
                    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window},
                         fDisplay);
                    WaitForKeyboard(fDisplay, window);
                }
                clicked = ClickAt(fDisplay, at);
                if (!clicked)
                    return true;
                // Long enough between clicks that two never make a double click.
                shot = ShotUntil([&] { return Grab(grab); },
                                 [&](const QImage& image) { return GrabProbe::FocusFrame(image, placed); }, 1500);
                return !shot.isNull() && GrabProbe::FocusFrame(shot, placed);
            },
            kStepMs);
        if (!clicked) {
            ADD_FAILURE() << "xdotool could not click at " << at.x() << "," << at.y();
            return false;
        }
        if (!focused) {
            // Which window has the keyboard and which are shown tell a click taken by another window (a popup
            // left open) from one the program never handled.
            ADD_FAILURE() << "the field clicked at " << at.x() << "," << at.y() << " never showed the focus (see "
                          << grab.toStdString() << "); the keyboard is with " << XOn(fDisplay).Focus().toStdString()
                          << " (the window clicked is " << window.toStdString()
                          << "), shown: " << ShownTitles(fDisplay).toStdString();
            return false;
        }
        return true;
    }

    // Whether pictures of the display come to show the focus frame at place in the window before the step's
    // deadline; the last one is kept as grab.
    bool ShowsFocusFrame(const QString& window, const QRect& place, const QString& grab)
    {
        return ShowsFrameAt(fDisplay, window, place, grab);
    }

    // A widget's place in the window it lies in.
    static QRect PlaceIn(QWidget* window, QWidget* widget)
    {
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    }

    // The symbol chooser's code field in a chooser of the size given, over the character sets as the twin's start
    // left them.
    static QRect CodeFieldOf(TFormInsertSymbol& chooser, const QSize& size)
    {
        chooser.Setup(TFormInsertSymbol::kModeChange, gConfig->fHexFont, &gCharSetList->GetList());
        chooser.resize(size);
        chooser.show();
        QCoreApplication::sendPostedEvents();
        const QRect place = PlaceIn(&chooser, chooser.EditCode);
        chooser.hide();
        return place;
    }

    QString fDisplay;
};

} // namespace realwindow
