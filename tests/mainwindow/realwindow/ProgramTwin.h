#pragma once

// The program's twin: the same main window built in the test process, on the test's own virtual screen of the
// program's size, started the way main starts it and given the program's command line in a folder of the same
// files. Its widgets give the places of cells and panels in the program's pictures: a rectangle of a twin's widget,
// moved by the program window's origin on its screen, is where the program draws the same thing.

#include "BuildPaths.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "ProgramUnderX.h"
#include "RApplication.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RStyleUnix.h"
#include "RTheme.h"

#include <QApplication>
#include <QTest>

namespace realwindow {

class ProgramTwin
{
public:
    ~ProgramTwin()
    {
        QCoreApplication::sendPostedEvents();
        delete fFrame;
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // What main does up to the event loop, here, with the program's command line run in folder. The configuration
    // is the one the program reads (the same folders).
    void Start(const QString& folder, const QStringList& arguments)
    {
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        gConfig->ReadStartupInfo();
        gApplication->InstallFonts();
        gConfig->CreateDefaultFonts();
        RStyleUnix::Install(0);
        fFrame = new TFormZyqEdWindow(nullptr);
        TFormZyqEd* window = fFrame->MainWindow();
        window->setUpdatesEnabled(false);
        QApplication::setPalette(gTheme->BuildPaletteForApplication());
        ASSERT_EQ(window->ReadStartupInfo(), 0);
        ASSERT_FALSE(window->fFullScreen || window->fMaximized) << "the twin starts as the program does";
        fFrame->show();
        window->setUpdatesEnabled(true);
        window->ShowTitle();
        ASSERT_TRUE(QDir::setCurrent(folder));
        window->RunCommandLineParams(QStringList{buildpaths::Program()} + arguments);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame));
    }

    // Turns the twin's events until the condition holds.
    static bool WaitFor(const std::function<bool()>& condition, int ms = kStartMs)
    {
        return QTest::qWaitFor(condition, ms);
    }

    TFormZyqEd* Window() const { return fFrame->MainWindow(); }
    QWidget* Frame() const { return fFrame; }

    // Top-left corner of a window on its screen, and its size, as xwininfo reports them.
    static QPoint WindowOrigin(const QString& windowId, const QString& display, QSize* size = nullptr)
    {
        const QString info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId}, display);
        const auto field = [&](const QString& key) {
            for (const QString& line : info.split(QLatin1Char('\n')))
                if (line.trimmed().startsWith(key))
                    return line.trimmed().mid(key.size()).trimmed().toInt();
            return -1;
        };
        if (size)
            *size = QSize(field(QStringLiteral("Width:")), field(QStringLiteral("Height:")));
        return QPoint(field(QStringLiteral("Absolute upper-left X:")), field(QStringLiteral("Absolute upper-left Y:")));
    }

    // Reads where the program's window lies on its screen; false unless it has the twin's size.
    bool Place(const QString& windowId, const QString& display)
    {
        QSize size;
        fOrigin = WindowOrigin(windowId, display, &size);
        return size == fFrame->size();
    }
    QPoint Origin() const { return fOrigin; }

    // A rectangle of the twin's widget, in the program's screen.
    QRect OnScreen(const QWidget* widget, const QRect& local) const
    {
        return QRect(widget->mapTo(fFrame, local.topLeft()) + fOrigin, local.size());
    }

private:
    bool fOwnProgress = false;
    TFormZyqEdWindow* fFrame = nullptr;
    QPoint fOrigin;
};

} // namespace realwindow
