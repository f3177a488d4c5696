// A template installed from the repository, in the program itself on a virtual X server: ZyqProbe.bt v1.0 is the
// configured template of repository id 1 and v1.1 is published on the test's server, so the floating Repository
// button shows the update icon and tool tip; one typed character turns it into the update-and-modified state. The
// editor's menu holds the document's "Repos&itory" menu, whose "Submit to Repository..." asks to save first; Save
// writes the file and opens "Repository - Submit" on the header with its history missing. Author, changes and the
// history's Add write the entry into the file and clear the table; an address without "@" is refused; Submit asks
// the terms and posts the saved file and its difference from v1.1 to the server, whose answer the program shows.
// In a fresh sandbox the menu's Update installs v1.1. The twin (ProgramTwin.h), which reads the same configuration
// and catalogue and opens the same file, says what the button and the dialog hold and where they lie; the program
// must draw them there as the twin does.

#include "FormEdit.h"
#include "FormRepositorySubmit.h"
#include "HttpFixture.h"
#include "ProgramTwin.h"
#include "REditorMenus.h"
#include "RRepository.h"
#include "RStandardPaths.h"
#include "RTemplate.h"
#include "RToolButton.h"
#include "TwinCaughtUp.h"

#include <QCryptographicHash>
#include <QDate>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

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

QByteArray Sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

class RepoSubmitXvfb : public ProgramUnderX
{
protected:
    // The twin ran in its folder, which goes with the sandbox.
    void TearDown() override
    {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        ProgramUnderX::TearDown();
    }

    QImage Grab(const QString& name) { return Shot(fDisplay, name); }

    // The catalogue with v1.0 and v1.1, v1.1 served; the twin on the installed v1.0 writes the configuration, and
    // the program starts on the file with the test's server as its repository.
    void StartInstalled()
    {
        ASSERT_TRUE(fHttp.Started());
        UseSandboxFolders();
        qputenv("ZYQ_REPOSITORY_URL", fHttp.Url().toUtf8());
        const QString database =
            fSandbox.filePath(QStringLiteral("data/Glimtrax/Zyq Editor/Repository/ZyqRepository170.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        // Where an install from the repository puts it.
        fProbe = RStandardPaths::GetDefaultTemplateReposDir() + QStringLiteral("ZyqProbe.bt");
        ASSERT_TRUE(fProbe.startsWith(fSandbox.path())) << fProbe.toStdString();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(fProbe).absolutePath()));
        for (const auto& [path, bytes] :
             {std::pair{database, Record(1, "1.0", kV10) + Record(2, "1.1", kV11)}, std::pair{fProbe, kV10}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        fHttp.Serve(RRepository::FormFilename(QStringLiteral("ZyqProbe.bt"), QStringLiteral("1.1")), kV11);

        // The twin writes the configuration the program reads: the template installed as repository id 1.
        const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
        ASSERT_TRUE(QDir().mkpath(twinFolder));
        fTwin.Start(twinFolder, {fProbe});
        ASSERT_FALSE(HasFatalFailure());
        auto* entry = new RTemplate;
        entry->fName = QStringLiteral("ZyqProbe.bt");
        entry->fFilename = fProbe;
        entry->fFileMask = QStringLiteral("*.none");
        entry->fRunOnLoad = 0;
        entry->fRepositoryID = 1;
        gConfig->fTemplates.Add(entry);
        gConfig->fCheckOnlyOne = 0;
        gConfig->fFirstRun = 0;
        gConfig->Write();
        fTwin.Window()->UpdateAllRepositoryIDs();
        fDocument = gEdit;
        ASSERT_TRUE(fDocument);
        ASSERT_EQ(fDocument->GetFilename(), fProbe);
        // The program writes the file the twin has open: the twin asks nothing about it.
        fDocument->GetFile()->SetIgnoreChanges(2);

        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("ZYQ_REPOSITORY_URL"), fHttp.Url());
        StartProgram(fDisplay, {QStringLiteral("-debug"), fProbe}, extra);
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
        ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + fProbe); }, kStartMs))
            << ProgramReport();
        Focus(fDisplay);
        ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the program's window is not the twin's size";
    }

    // The editor's menu, its Repository menu, then the keys given there.
    void RepositoryMenu(const QStringList& keys)
    {
        Focus(fDisplay);
        ASSERT_FALSE(NewWindowAfter(fDisplay, {QStringLiteral("Menu")}).isEmpty()) << "the editor's menu did not open";
        ASSERT_FALSE(NewWindowAfter(fDisplay, {QStringLiteral("i")}).isEmpty()) << "the repository menu did not open";
        Keys(fDisplay, keys);
    }

    // The twin's submit dialog shown at the size of the program's window id, whose origin it keeps.
    TFormRepositorySubmit* TwinDialog(const QString& id)
    {
        QSize size;
        fDialogOrigin = ProgramTwin::WindowOrigin(id, fDisplay, &size);
        TFormRepositorySubmit* dialog = TFormRepositorySubmit::Instance();
        dialog->resize(size);
        dialog->show();
        (void)QTest::qWaitForWindowExposed(dialog, kStepMs);
        (void)TwinCaughtUp();
        return dialog;
    }
    void ClickIn(const QWidget* widget)
    {
        // The program takes its input in turn: what is typed next reaches the field the click focused.
        ASSERT_TRUE(ClickAt(fDisplay, widget->mapTo(widget->window(), widget->rect().center()) + fDialogOrigin));
    }
    // The window that shows after the keys, once it has the keyboard; empty when none came.
    QString BoxAfter(const QStringList& keys)
    {
        const QString box = NewWindowAfter(fDisplay, keys);
        return !box.isEmpty() && WaitForKeyboard(fDisplay, box) ? box : QString();
    }
    std::string Screen()
    {
        return ScreenReport(fDisplay, QStringLiteral("repo-submit-screen.png"), "requests:" + fHttp.Requests());
    }

    HttpFixture fHttp;
    ProgramTwin fTwin;
    QString fDisplay;
    QString fProbe;
    TFormEdit* fDocument = nullptr;
    QPoint fDialogOrigin;
};

TEST_F(RepoSubmitXvfb, FloatingButtonShowsTheInstalledFilesState)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(StartInstalled());
    const QString probe = fProbe;
    TFormEdit* document = fDocument;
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
    QMenu* popup = fTwin.Window()->EditorMenus()->Shown(0);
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
    const QString dialog = WindowTitled(fDisplay, QStringLiteral("Repository - Submit"));
    ASSERT_FALSE(dialog.isEmpty()) << "no submit dialog";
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

    // The history: author and changes typed into the program's dialog, then Add, which writes the entry under a
    // new "History" key after the last key and saves.
    TFormRepositorySubmit* local = TwinDialog(dialog);
    ASSERT_FALSE(local->GroupHistory->isHidden());
    ASSERT_NO_FATAL_FAILURE(ClickIn(local->EditAuthor));
    TypeText(fDisplay, QStringLiteral("Ann"));
    ASSERT_NO_FATAL_FAILURE(ClickIn(local->EditChanges));
    TypeText(fDisplay, QStringLiteral("Probes more."));
    ASSERT_NO_FATAL_FAILURE(ClickIn(local->ButtonAddHistory));
    const QString entry = QStringLiteral("//   1.2   ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                          " Ann: Probes more.";
    QByteArray withHistory = kV10 + "x";
    const QByteArray category = "//  Category: Misc\n";
    withHistory.insert(withHistory.indexOf(category) + category.size(), "//   History: \n" + entry.toUtf8() + "\n");
    EXPECT_EQ(SavedAs(probe, withHistory), withHistory) << Screen();

    // The table is clean: the twin's dialog over the same text shows no error, Submit enabled and the e-mail
    // field; the program's draws the same table and button.
    const qsizetype historyLine = QString::fromUtf8(kV10).split(QLatin1Char('\n')).indexOf("//  Category: Misc") + 1;
    ASSERT_EQ(document->InsertLine(historyLine, QStringLiteral("//   History: ")), 0);
    ASSERT_EQ(document->InsertLine(historyLine + 1, entry), 0);
    local->EditAuthor->setText(QStringLiteral("Ann"));
    local->EditChanges->setPlainText(QStringLiteral("Probes more."));
    local->Setup(0, document);
    EXPECT_FALSE(local->GetSummaryHtml().contains(QStringLiteral("Error"))) << local->GetSummaryHtml().toStdString();
    ASSERT_TRUE(local->GetSubmitButton()->isEnabled());
    ASSERT_FALSE(local->GroupContact->isHidden());
    local = TwinDialog(dialog);
    const auto shot = [this] { return Grab(QStringLiteral("repo-submit-clean.png")); };
    ProgramTwin::ExpectDrawnAlikeIn(shot, local, fDialogOrigin, local->EditInfo, local->EditInfo->rect(),
                                    "the summary without errors");
    ProgramTwin::ExpectDrawnAlikeIn(shot, local, fDialogOrigin, local->GetSubmitButton(),
                                    local->GetSubmitButton()->rect(), "the enabled Submit button");

    // An address without "@" is refused and the dialog stays.
    ASSERT_NO_FATAL_FAILURE(ClickIn(local->EditEmail));
    TypeText(fDisplay, QStringLiteral("ann.example.org"));
    const QString refused = BoxAfter({QStringLiteral("alt+s")});
    ASSERT_FALSE(refused.isEmpty()) << Screen();
    EXPECT_TRUE(BoxText(fDisplay, refused)
                    .contains(QStringLiteral("Please enter a valid e-mail address. This address will not be "
                                             "published and will only be used to send you a message if there is a "
                                             "problem with your submission.")))
        << BoxText(fDisplay, refused).toStdString();
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WindowGone(fDisplay, refused));
    EXPECT_TRUE(VisibleWindows(fDisplay).contains(dialog));
    EXPECT_EQ(fHttp.Count(QStringLiteral("POST"), QStringLiteral("/submit.php")), 0);

    // A good address (the field has the keyboard again), Submit, the submitting terms and Agree: one POST.
    fHttp.Answer(QStringLiteral("submit.php"), "<success>Received");
    ASSERT_TRUE(WaitForKeyboard(fDisplay, dialog));
    Keys(fDisplay, {QStringLiteral("ctrl+a")});
    TypeText(fDisplay, QStringLiteral("ann@example.org"));
    const QString terms = BoxAfter({QStringLiteral("alt+s")});
    ASSERT_FALSE(terms.isEmpty()) << Screen();
    EXPECT_EQ(WindowName(fDisplay, terms), QStringLiteral("Repository - Terms"));
    const QString received = BoxAfter({QStringLiteral("alt+a")});
    ASSERT_FALSE(received.isEmpty()) << Screen();
    EXPECT_EQ(BoxText(fDisplay, received), QStringLiteral("Received"));
    QList<QJsonObject> posts;
    for (const QJsonObject& request : fHttp.Log())
        if (request.value(QStringLiteral("method")).toString() == QLatin1String("POST") &&
            request.value(QStringLiteral("path")).toString() == QLatin1String("/submit.php"))
            posts << request;
    ASSERT_EQ(posts.size(), 1) << Screen();
    QMap<QString, QJsonObject> parts;
    for (const QJsonValue& part : posts[0].value(QStringLiteral("parts")).toArray())
        parts[part.toObject().value(QStringLiteral("name")).toString()] = part.toObject();
    EXPECT_EQ(parts[QStringLiteral("File")].value(QStringLiteral("sha1")).toString(),
              QString::fromLatin1(Sha1(withHistory)));
    EXPECT_EQ(parts[QStringLiteral("Email")].value(QStringLiteral("text")).toString(),
              QStringLiteral("ann@example.org"));
    EXPECT_EQ(parts[QStringLiteral("UpdatesVersion")].value(QStringLiteral("text")).toString(), QStringLiteral("1.1"));
    // The difference the twin's repository makes from the published v1.1 to a copy of the saved file.
    const QString copy = fSandbox.filePath(QStringLiteral("tmp/ZyqProbe.bt"));
    ASSERT_TRUE(QFile::copy(probe, copy));
    const QString diff = gRepository->GenerateBinaryDiff(0, QStringLiteral("ZyqProbe.bt"), QStringLiteral("1.1"),
                                                         QStringLiteral("1.2"), copy);
    ASSERT_FALSE(diff.isEmpty()) << "the twin made no difference from v1.1";
    const QByteArray diffBytes = ReadFile(diff);
    ASSERT_FALSE(diffBytes.isEmpty());
    EXPECT_EQ(parts[QStringLiteral("DiffFile")].value(QStringLiteral("sha1")).toString(),
              QString::fromLatin1(Sha1(diffBytes)));
    Keys(fDisplay, {QStringLiteral("Return")});
    EXPECT_TRUE(WindowGone(fDisplay, received));
    EXPECT_TRUE(WindowGone(fDisplay, dialog));
}

TEST_F(RepoSubmitXvfb, UpdateFromTheMenuInstallsThePublishedVersion)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(StartInstalled());

    // Repository, "&Update from Repository" on the unmodified file; the download terms first when asked.
    const QStringList before = VisibleWindows(fDisplay);
    ASSERT_NO_FATAL_FAILURE(RepositoryMenu({QStringLiteral("u")}));
    QString box = NewWindowSince(fDisplay, before);
    ASSERT_FALSE(box.isEmpty()) << Screen();
    if (WindowName(fDisplay, box) == QLatin1String("Repository - Terms")) {
        ASSERT_TRUE(WaitForKeyboard(fDisplay, box));
        box = BoxAfter({QStringLiteral("alt+a")});
        ASSERT_FALSE(box.isEmpty()) << Screen();
    }
    ASSERT_TRUE(WaitForKeyboard(fDisplay, box));
    EXPECT_EQ(BoxText(fDisplay, box), QStringLiteral("Updated to version 1.1.")) << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"),
                          QStringLiteral("/files/") +
                              RRepository::FormFilename(QStringLiteral("ZyqProbe.bt"), QStringLiteral("1.1"))),
              1);
    EXPECT_EQ(SavedAs(fProbe, kV11), kV11);
    Keys(fDisplay, {QStringLiteral("Return")});
    EXPECT_TRUE(WindowGone(fDisplay, box));
}

} // namespace
