// The program under a virtual X server works a project through the Project menu by keys: a new project with its
// options dialog, two files added through the file dialog, the first save asking for a name and writing the file,
// Close, Open Recent Projects, the question when the project file changes on disk, a live folder, the save question
// at File > Exit, and "-project:" on the command line; the menu's enabled entries, the status bar's messages and the
// title bar's project part on the way. The program's twin (ProgramTwin.h) gives the places of the Project menu's
// entries, of the status bar's message and of the project part, and draws what the program should show there; the
// options dialog and the questions, focused button and words, are compared with the twin's own.

#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "RMessages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace realwindow;
using GrabProbe::Contrast;

class ProjectXvfb : public ProgramUnderX
{
protected:
    // Waits for the window of that exact title to take the keyboard: its id.
    QString Dialog(const QString& display, const QString& title)
    {
        QString id;
        if (!WaitFor([&] { return !(id = FindNamed(display, title)).isEmpty(); }, kStepMs))
            return QString();
        return WaitForKeyboard(display, id) ? id : QString();
    }

    // A window that showed since before and took the keyboard; empty when none did.
    QString NewBox(const QString& display, const QStringList& before)
    {
        const QString id = NewWindowSince(display, before);
        return !id.isEmpty() && WaitForKeyboard(display, id) ? id : QString();
    }

    bool Closed(const QString& display, const QString& id)
    {
        return WaitFor([&] { return !VisibleWindows(display).contains(id); }, kStepMs);
    }

    bool Gone(const QString& display, const QString& title)
    {
        return WaitFor([&] { return FindNamed(display, title).isEmpty(); }, kStepMs);
    }

    // The keys open a menu of the program, one level each, the last one being the twin's menu; each entry is drawn
    // enabled or disabled as listed. The entries lie where the twin's same menu puts them; their words are probed
    // past the icon and short of the key.
    void ExpectMenu(const QString& display, const QStringList& keys, QMenu* twinMenu,
                    const std::vector<std::pair<QAction*, bool>>& entries, const QString& picture)
    {
        Focus(display);
        QString menu;
        for (const QString& key : keys) {
            menu = NewWindowAfter(display, {key});
            ASSERT_FALSE(menu.isEmpty()) << "no menu after " << key.toStdString();
        }
        const QPoint origin = ProgramTwin::WindowOrigin(menu, display);
        twinMenu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(twinMenu, kStepMs));
        std::vector<QRect> words;
        for (const auto& entry : entries) {
            const QRect place = twinMenu->actionGeometry(entry.first).translated(origin);
            words.push_back(place.adjusted(place.height() + 8, 0, -place.width() / 2, 0));
        }
        twinMenu->hide();
        const auto painted = [&](const QImage& shot) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].second && Contrast(shot, words[i]) <= 300)
                    return false;
            return true;
        };
        const QImage shot = ShotUntil([&] { return Shot(display, picture); }, painted);
        for (int i = 0; i < keys.size(); ++i)
            Keys(display, {QStringLiteral("Escape")});
        ASSERT_FALSE(shot.isNull());
        int enabledInk = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].second)
                enabledInk = std::max(enabledInk, Contrast(shot, words[i]));
        for (size_t i = 0; i < entries.size(); ++i) {
            const int ink = Contrast(shot, words[i]);
            const std::string name = entries[i].first->text().toStdString();
            if (entries[i].second)
                EXPECT_GT(ink, 300) << name << " is not drawn enabled";
            else
                EXPECT_LT(ink * 10, enabledInk * 6) << name << " is not drawn disabled";
        }
    }

    void ExpectStatus(const QString& display, const QString& text, const QString& picture)
    {
        fTwin.ExpectStatus([&] { return Shot(display, picture); }, text);
    }

    // The frame's title bar shows the project part as the twin draws that text in its own.
    void ExpectProjectLabel(const QString& display, const QString& text, const QString& picture)
    {
        QLabel* label = static_cast<TFormZyqEdWindow*>(fTwin.Frame())->ProjectLabel();
        ASSERT_TRUE(label);
        label->setText(text);
        label->show();
        // The label's new size comes with the title row's layout: the place compared is the label as laid out now.
        QCoreApplication::sendPostedEvents();
        // Without a window manager the keyboard need not come back to the window when a dialog over it goes; the
        // title bar is compared as the window that has the keyboard draws it.
        Focus(display);
        fTwin.ExpectDrawnAlike([&] { return Shot(display, picture); }, label, label->rect(),
                               "the project part \"" + text.toStdString() + "\"");
    }

    // The program's question box (window id) looks as the twin draws the question with these words and buttons,
    // its first button focused.
    void ExpectQuestion(const QString& display, const QString& id, const QString& text,
                        const std::vector<std::pair<QString, int>>& buttons, const QString& picture)
    {
        std::vector<std::pair<QString, int>> four = buttons;
        four.resize(4, {QString(), -1});
        const ProgramTwin::Box drawn = ProgramTwin::DrawnBox([&] {
            R_MessageBox(QMessageBox::Question, text, four[0].first, four[0].second, four[1].first, four[1].second,
                         four[2].first, four[2].second, four[3].first, four[3].second);
        });
        ProgramTwin::ExpectWindowAlike([&] { return Shot(display, picture); }, id, display, drawn, buttons[0].first,
                                       "question \"" + text.toStdString() + "\"");
    }

    ProgramTwin fTwin;
};

TEST_F(ProjectXvfb, NewAddSaveCloseReopenAndTheQuestions)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    for (const QString& folder : {Work(QString()), twinFolder + QLatin1Char('/')})
        for (const char* name : {"a.bin", "b.bin"}) {
            QFile out(folder + QLatin1String(name));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(Counting(64));
        }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin")}));
    fTwin.Start(twinFolder, {QStringLiteral("a.bin")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    TFormZyqEd* twin = fTwin.Window();

    // Without a project only New and Open are drawn enabled.
    ExpectMenu(display, {QStringLiteral("alt+p")}, twin->MenuProjects,
               {{twin->ActionProjectNew, true},
                {twin->ActionProjectOpen, true},
                {twin->ActionProjectSave, false},
                {twin->ActionProjectSaveAs, false},
                {twin->ActionProjectClose, false},
                {twin->MenuProjectAdd->menuAction(), false},
                {twin->ActionProjectOptions, false},
                {twin->ActionProjectRefresh, false}},
               QStringLiteral("project-xvfb-menu-without-project.png"));
    ASSERT_FALSE(HasFatalFailure());

    // Project > New Project/Workspace...: the options with Create focused; Auto-Save is turned off, the rest kept.
    Keys(display, {QStringLiteral("alt+p"), QStringLiteral("n")});
    const QString options = Dialog(display, QStringLiteral("Project Options - New Project"));
    ASSERT_FALSE(options.isEmpty()) << "no project options dialog";
    // Create focused and the three boxes set from the remembered defaults, as in the twin's own dialog.
    const ProgramTwin::Box optionsDrawn = ProgramTwin::DrawnBox([&] { twin->ActionProjectNew->trigger(); });
    ProgramTwin::ExpectWindowAlike([&] { return Shot(display, QStringLiteral("project-xvfb-options.png")); }, options,
                                   display, optionsDrawn, QStringLiteral("&Create"), "new-project dialog");
    ASSERT_FALSE(HasFatalFailure());
    Keys(display, {QStringLiteral("shift+Tab"), QStringLiteral("space"), QStringLiteral("Return")});
    ASSERT_TRUE(Gone(display, QStringLiteral("Project Options - New Project")));
    // The project starts with the open files: the document stays, and nothing asked about it.
    ASSERT_TRUE(WaitFor(
        [&] { return FindWindow(display, QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("a.bin"))); }, kStepMs))
        << Title(display).toStdString();
    // The title bar names the new, unsaved project and marks it modified.
    ExpectProjectLabel(display, QStringLiteral(" [Project1*]"), QStringLiteral("project-xvfb-title-new.png"));
    Focus(display);

    // Add to Project > Existing Files...: the folder typed first, then the two names.
    Keys(display, {QStringLiteral("alt+p"), QStringLiteral("a"), QStringLiteral("e")});
    ASSERT_FALSE(Dialog(display, QStringLiteral("Add Files to Project")).isEmpty()) << "no file dialog";
    Keys(display, {QStringLiteral("ctrl+a")});
    TypeText(display, Work(QString()), 20);
    Keys(display, {QStringLiteral("Return")});
    TypeText(display, QStringLiteral("\"a.bin\" \"b.bin\""), 20);
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(Gone(display, QStringLiteral("Add Files to Project")));
    ExpectStatus(display, QStringLiteral("Added 2 files to the project."), QStringLiteral("project-xvfb-added.png"));

    // With a project, all but Refresh Folders, which waits for a live folder.
    ExpectMenu(display, {QStringLiteral("alt+p")}, twin->MenuProjects,
               {{twin->ActionProjectNew, true},
                {twin->ActionProjectOpen, true},
                {twin->ActionProjectSave, true},
                {twin->ActionProjectSaveAs, true},
                {twin->ActionProjectClose, true},
                {twin->MenuProjectAdd->menuAction(), true},
                {twin->ActionProjectOptions, true},
                {twin->ActionProjectRefresh, false}},
               QStringLiteral("project-xvfb-menu-with-project.png"));
    ASSERT_FALSE(HasFatalFailure());
    // The document is still open: Current File is drawn enabled.
    ExpectMenu(display, {QStringLiteral("alt+p"), QStringLiteral("a")}, twin->MenuProjectAdd,
               {{twin->ActionProjectAddExistingFiles, true},
                {twin->ActionProjectAddExistingFolder, true},
                {twin->ActionProjectAddNewFolder, true},
                {twin->ActionProjectAddCurrentFile, true}},
               QStringLiteral("project-xvfb-add-menu.png"));
    ASSERT_FALSE(HasFatalFailure());

    // Save Project on the new project asks for its name.
    Focus(display);
    Keys(display, {QStringLiteral("alt+p"), QStringLiteral("s")});
    const QString saveDialog = Dialog(display, QStringLiteral("Save Project"));
    ASSERT_FALSE(saveDialog.isEmpty()) << "no save dialog";
    const QString project = Work(QStringLiteral("p.zpj"));
    EnterPath(display, saveDialog, project);
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<_zyqeditor_project version=\"1.0\">\n"
                                " <include_workspace>true</include_workspace>\n"
                                " <relative_paths>true</relative_paths>\n"
                                " <auto_save>false</auto_save>\n"
                                " <file>a.bin</file>\n"
                                " <file>b.bin</file>\n"
                                "</_zyqeditor_project>\n";
    ASSERT_TRUE(WaitFor([&] { return ReadFile(project) == expected; }, kStepMs)) << ReadFile(project).toStdString();
    ExpectStatus(display, QStringLiteral("Saved project."), QStringLiteral("project-xvfb-saved.png"));
    ExpectProjectLabel(display, QStringLiteral(" [p]"), QStringLiteral("project-xvfb-title-saved.png"));

    // Close Project, then Open Recent Projects > p.zpj.
    Focus(display);
    Keys(display, {QStringLiteral("alt+p"), QStringLiteral("c")});
    ExpectStatus(display, QStringLiteral("Closed project."), QStringLiteral("project-xvfb-closed.png"));
    EXPECT_EQ(ReadFile(project), expected);
    Focus(display);
    Keys(display, {QStringLiteral("alt+p"), QStringLiteral("r"), QStringLiteral("Return"), QStringLiteral("Return")});
    ExpectStatus(display, QStringLiteral("Opened project '") + project + QStringLiteral("'."),
                 QStringLiteral("project-xvfb-opened.png"));

    // The file rewritten with a new time stamp; the window activated again asks whether to reload.
    {
        QFile out(project);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    // Without a window manager, taking the window away and back moves the focus out of the program and in again.
    const QStringList before = VisibleWindows(display);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QStringLiteral("--sync"), fWindowId}, display);
    QThread::msleep(500);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowmap"), QStringLiteral("--sync"), fWindowId}, display);
    Focus(display);
    const QString question = NewBox(display, before);
    if (question.isEmpty())
        Shot(display, QStringLiteral("project-xvfb-no-question.png"));
    ASSERT_FALSE(question.isEmpty()) << "no reload question";
    ExpectQuestion(display, question,
                   QStringLiteral("Warning: Project '") + project +
                       QStringLiteral("' has been modified on disk.\n\nDo you wish to reload the project?"),
                   {{QStringLiteral("&Reload"), QMessageBox::AcceptRole},
                    {QStringLiteral(" &Always Reload "), QMessageBox::YesRole},
                    {QStringLiteral("&Ignore"), QMessageBox::RejectRole},
                    {QStringLiteral(" A&lways Ignore "), QMessageBox::NoRole}},
                   QStringLiteral("project-xvfb-reload-question.png"));
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(Closed(display, question));

    // Add to Project > Existing Folder...: a directory and its folder options make a live folder, and Refresh
    // Folders is drawn enabled from then on.
    ASSERT_TRUE(QDir().mkpath(Work(QStringLiteral("src"))));
    Focus(display);
    Keys(display, {QStringLiteral("alt+p"), QStringLiteral("a"), QStringLiteral("f")});
    const QString folderDialog = Dialog(display, QStringLiteral("Add Existing Folder"));
    ASSERT_FALSE(folderDialog.isEmpty()) << "no folder dialog";
    EnterPath(display, folderDialog, Work(QStringLiteral("src")));
    ASSERT_FALSE(Dialog(display, QStringLiteral("Folder Options")).isEmpty()) << "no folder options";
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(Gone(display, QStringLiteral("Folder Options")));
    ExpectMenu(display, {QStringLiteral("alt+p")}, twin->MenuProjects, {{twin->ActionProjectRefresh, true}},
               QStringLiteral("project-xvfb-menu-live-folder.png"));
    ASSERT_FALSE(HasFatalFailure());

    // A new folder marks the project modified; File > Exit asks to save it and Cancel keeps the program.
    Focus(display);
    Keys(display, {QStringLiteral("alt+p"), QStringLiteral("a"), QStringLiteral("n")});
    // The project's workspace brought its document back; with it, Add to Project > Current File is drawn enabled.
    ASSERT_TRUE(WaitFor(
        [&] { return FindWindow(display, QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("a.bin"))); }, kStepMs))
        << Title(display).toStdString();
    ExpectMenu(display, {QStringLiteral("alt+p"), QStringLiteral("a")}, twin->MenuProjectAdd,
               {{twin->ActionProjectAddCurrentFile, true}}, QStringLiteral("project-xvfb-add-menu-document.png"));
    ASSERT_FALSE(HasFatalFailure());
    Focus(display);
    const QStringList beforeExit = VisibleWindows(display);
    Keys(display, {QStringLiteral("alt+f"), QStringLiteral("x")});
    const QString exitQuestion = NewBox(display, beforeExit);
    ASSERT_FALSE(exitQuestion.isEmpty()) << "no save question";
    ExpectQuestion(display, exitQuestion, QStringLiteral("Save changes to project '") + project + QStringLiteral("'?"),
                   {{QStringLiteral("&Save"), QMessageBox::AcceptRole},
                    {QStringLiteral("&Discard"), QMessageBox::DestructiveRole},
                    {QStringLiteral("&Cancel"), QMessageBox::RejectRole}},
                   QStringLiteral("project-xvfb-exit-question.png"));
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_FALSE(fProgram.waitForFinished(1000));
    EXPECT_EQ(fProgram.state(), QProcess::Running);
    fProgram.kill();
    fProgram.waitForFinished(kStepMs);

    // Started with "-project:", the program opens the project: Save Project then writes it without asking.
    fOut.clear();
    {
        // A minute back, so that the save's time differs however soon it comes.
        QFile out(project);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    const QDateTime stamp = QFileInfo(project).lastModified();
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("-project:p.zpj")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    // With the document its workspace keeps.
    ASSERT_TRUE(WaitFor(
        [&] { return FindWindow(display, QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("a.bin"))); }, kStartMs))
        << Title(display).toStdString();
    Focus(display);
    ASSERT_TRUE(MenuKeys(display, {QStringLiteral("alt+p"), QStringLiteral("s")}));
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(project).lastModified() != stamp; }, kStepMs));
    EXPECT_EQ(ReadFile(project), expected);
    EXPECT_TRUE(FindNamed(display, QStringLiteral("Save Project")).isEmpty());
    fProgram.kill();
    fProgram.waitForFinished(kStepMs);
}

} // namespace
