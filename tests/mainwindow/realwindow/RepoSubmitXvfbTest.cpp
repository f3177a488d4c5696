// A template installed from the repository, in the program itself on a virtual X server: ZyqProbe.bt v1.0 is the
// configured template of repository id 1 and v1.1 is published, so the floating Repository button shows the update
// icon and tool tip; one typed character turns it into the update-and-modified state. The editor's menu holds the
// document's "Repos&itory" menu, whose "Submit to Repository..." asks to save first; Save writes the file and
// opens "Repository - Submit" on the header with its history missing. The twin (ProgramTwin.h), which reads the
// same configuration and catalogue and opens the same file, says what the button holds and where it lies; the
// program must draw it there as the twin does.

#include "FormEdit.h"
#include "FormRepositorySubmit.h"
#include "ProgramTwin.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QCryptographicHash>
#include <QImage>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace realwindow;

const QByteArray kV10 = "//------------------------------------------------\n"
                        "//      File: ZyqProbe.bt\n"
                        "//   Authors: Ann\n"
                        "//   Version: 1.2\n"
                        "//   Purpose: Probes files.\n"
                        "//  Category: Misc\n"
                        "//------------------------------------------------\n"
                        "uchar magic[4];\n";
const QByteArray kV11 = "// ZyqProbe.bt 1.1 as published\nuchar magic[4];\n";

QByteArray Record(int id, const char* version, const QByteArray& bytes)
{
    return "<template><id>" + QByteArray::number(id) + "</id><filename>ZyqProbe.bt</filename><version>" + version +
           "</version><category>Misc</category><filemask>*.none</filemask><hash>" +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + "</hash><date>2026-01-0" +
           QByteArray::number(id) + "</date></template>\n";
}

bool SameImage(const QIcon& icon, const QString& name)
{
    const QImage expected = QIcon(QStringLiteral(":/Icons/resources/") + name).pixmap(QSize(20, 20)).toImage();
    return !expected.isNull() && icon.pixmap(QSize(20, 20)).toImage() == expected;
}

class RepoSubmitXvfb : public ProgramUnderX
{
protected:
    QImage Grab(const QString& name)
    {
        const QString shot = GrabDir() + QLatin1Char('/') + name;
        QFile::remove(shot);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, fDisplay);
        return QImage(shot).convertToFormat(QImage::Format_RGB32);
    }

    ProgramTwin fTwin;
    QString fDisplay;
};

TEST_F(RepoSubmitXvfb, FloatingButtonShowsTheInstalledFilesState)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString database =
        fSandbox.filePath(QStringLiteral("data/Glimtrax/Zyq Editor/Repository/ZyqRepository170.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
    for (const auto& [path, bytes] : {std::pair{database, Record(1, "1.0", kV10) + Record(2, "1.1", kV11)},
                                      std::pair{Work(QStringLiteral("ZyqProbe.bt")), kV10}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString probe = Work(QStringLiteral("ZyqProbe.bt"));

    // The twin writes the configuration the program reads: the template installed as repository id 1.
    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    for (const auto& [variable, folder] : {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                           std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"}})
        qputenv(variable, QFile::encodeName(fSandbox.filePath(QLatin1String(folder))));
    QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
    QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
    fTwin.Start(twinFolder, {probe});
    ASSERT_FALSE(HasFatalFailure());
    auto* entry = new RTemplate;
    entry->fName = QStringLiteral("ZyqProbe.bt");
    entry->fFilename = probe;
    entry->fFileMask = QStringLiteral("*.none");
    entry->fRunOnLoad = 0;
    entry->fRepositoryID = 1;
    gConfig->fTemplates.Add(entry);
    gConfig->fCheckOnlyOne = 0;
    gConfig->Write();
    fTwin.Window()->UpdateAllRepositoryIDs();
    TFormEdit* document = gEdit;
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetFilename(), probe);
    RToolButton* button = document->GetFloatingRepository();
    ASSERT_TRUE(button);
    // The shipped template that colours template sources runs on the file as it opens; the run's buttons stand in
    // for this one until it ends.
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return button->isVisible(); }))
        << "the document is " << (document->isVisible() ? "shown" : "hidden") << ", the button "
        << (button->isVisibleTo(document) ? "shown" : "hidden") << " in it; the front page is "
        << (gEdit ? gEdit->GetFilename().toStdString() : std::string("none"));
    EXPECT_EQ(button->toolTip(),
              QStringLiteral("Repository Status:\nInstalled from Repository (v1.0)\nUpdate Available"));
    EXPECT_TRUE(SameImage(button->icon(), QStringLiteral("RepFileUpdate_20.png")));

    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, {QStringLiteral("-debug"), probe});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + probe); }, kStartMs))
        << ProgramReport();
    Focus(fDisplay);
    ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the program's window is not the twin's size";
    const auto shoot = [this] { return Grab(QStringLiteral("repo-submit-floating.png")); };
    fTwin.ExpectDrawnAlike(shoot, button, button->rect(), "the floating Repository button with the update icon");

    // One character typed after the code: locally modified as well.
    Keys(fDisplay, {QStringLiteral("ctrl+End"), QStringLiteral("x")});
    const unsigned char typed = 'x';
    ASSERT_GT(document->GetFile()->InsertBytes(document->GetFile()->GetSize(), 1, &typed, 0, 1), 0);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return button->toolTip().contains(QStringLiteral("Locally Modified")); }));
    EXPECT_EQ(
        button->toolTip(),
        QStringLiteral("Repository Status:\nInstalled from Repository (v1.0)\nLocally Modified\nUpdate Available"));
    EXPECT_TRUE(SameImage(button->icon(), QStringLiteral("RepFileUpdateMod_20.png")));
    const auto modified = [this] { return Grab(QStringLiteral("repo-submit-floating-modified.png")); };
    fTwin.ExpectDrawnAlike(modified, button, button->rect(), "the floating Repository button with the modified icon");

    // The editor's menu holds the document's repository menu with the installed file's entries.
    fTwin.Window()->On_EditorContextMenu(QPoint(40, 40), 0);
    QMenu* popup = fTwin.Window()->GetShownPopupMenu(0);
    ASSERT_TRUE(popup);
    QMenu* repository = nullptr;
    for (QAction* action : popup->actions())
        if (action->menu() && action->menu()->objectName() == QLatin1String("MenuRepository"))
            repository = action->menu();
    ASSERT_TRUE(repository) << "no repository menu in the editor's menu";
    EXPECT_EQ(repository->title(), QStringLiteral("Repos&itory"));
    emit repository->aboutToShow();
    QStringList entries;
    for (QAction* action : repository->actions())
        if (action->isVisible() && !action->isSeparator())
            entries << action->text();
    // The options dialog shows the installed entry, so the menu offers it.
    EXPECT_EQ(entries, (QStringList{"&Update from Repository", "Submit to Repository...", "Check for &Modifications...",
                                    "Diff...", "Revert...", "Delete...", "View &Installed Information...",
                                    "&View Repository Information..."}));
    popup->hide();

    // In the program: the editor's menu, Repository, Submit asks to save first; Save writes the file and opens the
    // submit dialog.
    ASSERT_FALSE(NewWindowAfter(fDisplay, {QStringLiteral("Menu")}).isEmpty()) << "the editor's menu did not open";
    ASSERT_FALSE(NewWindowAfter(fDisplay, {QStringLiteral("i")}).isEmpty()) << "the repository menu did not open";
    const QString question = NewWindowAfter(fDisplay, {QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_FALSE(question.isEmpty()) << "no question to save first";
    ASSERT_TRUE(WaitForKeyboard(fDisplay, question));
    Grab(QStringLiteral("repo-submit-save-question.png"));
    Keys(fDisplay, {QStringLiteral("alt+s")});
    QString dialog;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QString& id : VisibleWindows(fDisplay))
                if (Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, fDisplay) ==
                    QLatin1String("Repository - Submit"))
                    dialog = id;
            return !dialog.isEmpty();
        },
        kStepMs))
        << "no submit dialog";
    EXPECT_EQ(ReadFile(probe), kV10 + "x");
    // What it shows, as the twin's dialog over the same text: the header's values and the missing history.
    TFormRepositorySubmit* twinDialog = TFormRepositorySubmit::Instance();
    twinDialog->Setup(0, document);
    EXPECT_TRUE(twinDialog->GetSummaryHtml().contains(
        QStringLiteral("<tr><td>Version: <td>1.2<tr><td>Updates Version: <td>1.1")))
        << twinDialog->GetSummaryHtml().toStdString();
    EXPECT_TRUE(twinDialog->GetSummaryHtml().contains(
        QStringLiteral("(Error: Missing the history information for version '1.2')")));
    EXPECT_FALSE(twinDialog->GetSubmitButton()->isEnabled());
    Grab(QStringLiteral("repo-submit-dialog.png"));
    ASSERT_TRUE(WaitForKeyboard(fDisplay, dialog));
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs));
}

} // namespace
