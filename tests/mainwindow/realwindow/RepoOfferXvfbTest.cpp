// The repository's offer in the program itself on a virtual X server: File > Open of a file no installed template
// understands offers the catalogue's template in "Repository - Install"; Enter asks the terms once, Enter agrees
// and installs the served bytes, the template's line shows in the Output panel, its entry in the Templates menu,
// and the next such file runs the template with no question. Altered bytes install nothing, Ignore stops the
// offer, Escape (Ask me Later) keeps it. The dialogs are probed against the same dialogs built in the program's
// twin (ProgramTwin.h), which reads the same configuration; texts come back through the X clipboard.

#include "FormOutput.h"
#include "FormRepositoryAsk.h"
#include "FormRepositoryTerms.h"
#include "GrabProbe.h"
#include "HttpFixture.h"
#include "ProgramTwin.h"
#include "RListUInt64.h"
#include "RRepository.h"
#include "RTemplate.h"
#include "TwinCaughtUp.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>

namespace {

using namespace realwindow;

const QByteArray kProbe = "Printf(\"ZyqProbe ran on the file\\n\");\nuchar magic[4];\n";
const QString kOffer = QStringLiteral("Repository - Install");
const QString kTerms = QStringLiteral("Repository - Terms");
const QString kMismatch = QStringLiteral("The file 'ZyqProbe.v1.0.bt' was successfully downloaded but the file hashes "
                                         "did not properly match. The operation could not be completed.");
const QByteArray kSample = QByteArray("ZYQP") + QByteArray(60, '\1');

class RepoOfferXvfb : public ProgramBesideTwin
{
protected:
    void SetUp() override
    {
        ProgramBesideTwin::SetUp();
        ASSERT_TRUE(fHttp.Started());
        fHttp.Serve(QStringLiteral("ZyqProbe.v1.0.bt"), kProbe);
        // The program's configuration folder, where its working database lies.
        const QString database =
            fSandbox.filePath(QStringLiteral("data/Glimtrax/Zyq Editor/Repository/ZyqRepository170.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(kProbe, QCryptographicHash::Sha1).toHex());
        file.write("<template><id>1</id><filename>ZyqProbe.bt</filename><version>1.0</version>"
                   "<category>Misc</category><filemask>*.zyqp</filemask><idbytes>5A 59 51 50</idbytes><hash>" +
                   sha1.toLatin1() + "</hash><date>2026-01-01</date></template>\n");
        for (const char* name : {"start.txt", "sample.zyqp", "second.zyqp", "third.zyqp", "fourth.zyqp"})
            ASSERT_TRUE(Write(Work(QLatin1String(name)),
                              QLatin1String(name) == QLatin1String("start.txt") ? QByteArray("start\n") : kSample));
    }

    static bool Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // The twin first, on the configuration the program reads, then the program on its own server.
    bool Start()
    {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("ZYQ_REPOSITORY_URL"), fHttp.Url());
        return StartBesideTwin(extra) && fTwin.Place(fWindowId, fDisplay);
    }

    // Pixels of the program's picture, from origin, that differ from the twin's picture inside its rectangle r;
    // ink counts the twin's pixels that stand out from their background there.
    struct Match
    {
        int differing = 0;
        int ink = 0;
    };
    static Match Probe(const QImage& program, const QPoint& origin, const QImage& twin, const QRect& r)
    {
        Match match;
        const QRgb back = GrabProbe::Background(twin, r);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb want = twin.pixel(x, y);
                match.ink += GrabProbe::Differs(want, back, 60) ? 1 : 0;
                match.differing += GrabProbe::Differs(program.pixel(origin.x() + x, origin.y() + y), want, 40) ? 1 : 0;
            }
        return match;
    }

    static bool Alike(const Match& match) { return match.ink > 0 && match.differing <= match.ink / 20; }

    // Shots until the program's picture at origin draws the twin's picture inside r alike (a window is mapped before
    // it is painted) or the step's time is over; the match of the last shot.
    Match ShotAlike(const QString& shot, const QPoint& origin, const QImage& twin, const QRect& r)
    {
        const QImage program = ShotUntil([&] { return Shot(fDisplay, shot); },
                                         [&](const QImage& image) { return Alike(Probe(image, origin, twin, r)); });
        return program.isNull() ? Match{1, 0} : Probe(program, origin, twin, r);
    }

    // The program's window id against the twin's dialog of the same size, in the dialog's rectangle r.
    Match Compare(const QString& id, QDialog* twin, const QRect& r, const QString& shot)
    {
        QSize size;
        const QPoint origin = ProgramTwin::WindowOrigin(id, fDisplay, &size);
        EXPECT_EQ(size, twin->size()) << "the program's dialog is not the twin's size";
        const QImage twinImage = twin->grab().toImage().convertToFormat(QImage::Format_RGB32);
        twinImage.save(GrabDir() + QStringLiteral("/twin-") + shot);
        if (size != twin->size())
            return Match{1, 0};
        return ShotAlike(shot, origin, twinImage, r);
    }

    // The twin's dialog shown and active, as the program shows its own.
    static bool ShowTwin(QDialog* dialog)
    {
        dialog->show();
        dialog->activateWindow();
        return QTest::qWaitForWindowExposed(dialog, kStepMs) && QTest::qWaitForWindowActive(dialog, kStepMs) &&
               TwinCaughtUp();
    }

    static QRect In(const QWidget* widget, const QWidget* dialog)
    {
        return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
    }

    // The offer on the program's screen shows the twin's question for the file, its entry, and its buttons with
    // Install the default.
    void ExpectOfferAsTwin(const QString& offer, const QString& file)
    {
        ASSERT_TRUE(gRepository);
        TFormRepositoryAsk ask(fTwin.Window(),
                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        RListUInt64 ids;
        ids.Add(1);
        ask.Setup(0, ids, Work(file));
        ASSERT_TRUE(ask.LabelAsk->text().contains(QStringLiteral("from the file '") + file + QStringLiteral("'")))
            << ask.LabelAsk->text().toStdString();
        ASSERT_TRUE(ShowTwin(&ask));
        ASSERT_TRUE(ask.GetInstallButton()->isDefault());
        for (const auto& [widget, what] : {std::pair<QWidget*, const char*>{ask.LabelAsk, "question"},
                                           {ask.Tree, "entry"},
                                           {ask.ButtonBox, "buttons"}}) {
            const Match match = Compare(offer, &ask, In(widget, &ask), QStringLiteral("repo-offer-ask.png"));
            EXPECT_GT(match.ink, 0) << what;
            EXPECT_LE(match.differing, match.ink / 20) << "the offer's " << what << " differs from the twin's";
        }
    }

    void ExpectTermsAsTwin(const QString& terms)
    {
        TFormRepositoryTerms twin(fTwin.Window(),
                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        twin.Setup(0);
        ASSERT_TRUE(ShowTwin(&twin));
        ASSERT_TRUE(twin.focusWidget() && twin.focusWidget()->inherits("QPushButton"));
        for (const auto& [widget, what] : {std::pair<QWidget*, const char*>{twin.LabelTerms, "question"},
                                           {twin.EditTerms, "terms"},
                                           {twin.ButtonBox, "buttons"}}) {
            const Match match = Compare(terms, &twin, In(widget, &twin), QStringLiteral("repo-offer-terms.png"));
            EXPECT_GT(match.ink, 0) << what;
            EXPECT_LE(match.differing, match.ink / 20) << "the terms' " << what << " differ from the twin's";
        }
    }

    // The Output panel brought forward in the twin and the program (View > Output Windows > Output), and what the
    // program's panel holds as its "Copy A&ll" puts it on the X clipboard.
    QString OutputText()
    {
        fTwin.Window()->MainDocks()->ShowDockWidget(fTwin.Window()->DockOutput);
        QTextEdit* edit = FormOutput->OutputEdit;
        if (!ProgramTwin::WaitFor([&] { return edit->isVisible(); }) || !TwinCaughtUp())
            return QStringLiteral("the twin's Output panel is not in front");
        Focus(fDisplay);
        const QStringList windows = VisibleWindows(fDisplay);
        if (!MenuKeys(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("o"), QStringLiteral("o")}))
            return QStringLiteral("the View menu did not open");
        // The entry ran once its menus are gone.
        if (!WaitFor(
                [&] {
                    const QStringList shown = VisibleWindows(fDisplay);
                    return std::all_of(shown.begin(), shown.end(),
                                       [&](const QString& id) { return windows.contains(id); });
                },
                kStepMs))
            return QStringLiteral("the View menu stayed open");
        const QPoint inside = fTwin.OnScreen(edit->viewport(), edit->viewport()->rect()).center();
        const QStringList before = VisibleWindows(fDisplay);
        if (!ClickAt(fDisplay, inside, 3))
            return QString();
        const QString menu = NewWindowSince(fDisplay, before);
        if (menu.isEmpty())
            return QStringLiteral("no context menu in the Output panel");
        KeysTo(fDisplay, menu, {QStringLiteral("l"), QStringLiteral("Return")});
        WaitFor([&] { return !VisibleWindows(fDisplay).contains(menu); }, kStepMs);
        return ClipboardText(fDisplay);
    }

    // The Templates menu's entry named name in its category's submenu shows where and as the twin's.
    void ExpectTemplatesEntry(const QString& name)
    {
        QAction* group = nullptr;
        QAction* entry = nullptr;
        for (QAction* action : fTwin.Window()->MenuTemplates->actions())
            if (action->menu())
                for (QAction* inside : action->menu()->actions())
                    if (inside->toolTip() == name) {
                        group = action;
                        entry = inside;
                    }
        ASSERT_TRUE(entry) << "the twin's Templates menu lacks " << name.toStdString();
        QMenu* submenu = group->menu();
        fTwin.Window()->MenuTemplates->ensurePolished();
        submenu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(submenu, kStepMs));
        ASSERT_TRUE(TwinCaughtUp());
        const QRect inMenu = submenu->actionGeometry(entry);
        const QImage twin = submenu->grab(inMenu).toImage().convertToFormat(QImage::Format_RGB32);
        submenu->hide();

        const QPoint groupAt = fTwin.Window()->MenuTemplates->actionGeometry(group).center();
        Focus(fDisplay);
        const QString shown = OpenMenu(fDisplay, QStringLiteral("alt+l"));
        ASSERT_FALSE(shown.isEmpty()) << "the Templates menu did not open";
        const QStringList withMenu = VisibleWindows(fDisplay);
        ASSERT_TRUE(ClickAt(fDisplay, Geometry(fDisplay, shown).topLeft() + groupAt, 1));
        const QString programMenu = NewWindowSince(fDisplay, withMenu);
        ASSERT_FALSE(programMenu.isEmpty()) << "the category's submenu did not open";
        const QRect onScreen = inMenu.translated(Geometry(fDisplay, programMenu).topLeft());
        twin.save(GrabDir() + QStringLiteral("/twin-repo-offer-templates-entry.png"));
        const Match match =
            ShotAlike(QStringLiteral("repo-offer-templates-menu.png"), onScreen.topLeft(), twin, twin.rect());
        Keys(fDisplay, {QStringLiteral("Escape"), QStringLiteral("Escape")});
        EXPECT_GT(match.ink, 0);
        EXPECT_LE(match.differing, match.ink / 20) << "the entry differs from the twin's " << name.toStdString();
    }

    // The program's Templates menu, opened by its keys, shows as the twin's: nothing added to it.
    void ExpectTemplatesMenuAsTwin()
    {
        QMenu* menu = fTwin.Window()->MenuTemplates;
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kStepMs));
        // Opened by keys, the program's menu has its first entry active.
        menu->setActiveAction(menu->actions().value(0));
        ASSERT_TRUE(TwinCaughtUp());
        const QImage twin = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        twin.save(GrabDir() + QStringLiteral("/twin-repo-offer-templates-unchanged.png"));
        menu->hide();
        Focus(fDisplay);
        const QString shown = OpenMenu(fDisplay, QStringLiteral("alt+l"));
        ASSERT_FALSE(shown.isEmpty()) << "the Templates menu did not open";
        const QRect placed = Geometry(fDisplay, shown);
        const Match match =
            ShotAlike(QStringLiteral("repo-offer-templates-unchanged.png"), placed.topLeft(), twin, twin.rect());
        Keys(fDisplay, {QStringLiteral("Escape")});
        ASSERT_EQ(placed.size(), twin.size()) << "the program's Templates menu is not the twin's size";
        EXPECT_GT(match.ink, 0);
        EXPECT_LE(match.differing, match.ink / 20) << "the Templates menu differs from the twin's";
    }

    // File > Open by keys, then the visible window of that title once it shows (empty when none came in waitMs).
    QString Open(const QString& name, const QString& title, int waitMs = kStepMs)
    {
        Focus(fDisplay);
        const QString dialog = NewWindowAfter(fDisplay, {QStringLiteral("ctrl+o")});
        if (dialog.isEmpty())
            return QString();
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}, fDisplay);
        EnterPath(fDisplay, dialog, Work(name));
        return WindowTitled(fDisplay, title, waitMs);
    }

    // What is on the screen, for a failure message: the visible windows' names and the server's requests.
    std::string Screen()
    {
        return ScreenReport(fDisplay, QStringLiteral("repo-offer.png"), "requests:" + fHttp.Requests());
    }

    // The program printed no warning of the toolkit or of a library.
    void ExpectNoWarnings()
    {
        fOut += fProgram.readAllStandardOutput();
        const QByteArray errors = fProgram.readAllStandardError();
        EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
        EXPECT_FALSE(errors.contains("Warning:") || errors.contains("QWidget") || errors.contains("QObject"))
            << errors.toStdString();
    }

    void FocusWindow(const QString& id)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}, fDisplay);
        EXPECT_TRUE(WaitForKeyboard(fDisplay, id)) << "the window " << id.toStdString() << " never had the keyboard";
    }

    // Where the program installed the template (the download cache holds versioned names only).
    QString Installed()
    {
        QDirIterator it(fSandbox.path(), {QStringLiteral("ZyqProbe.bt")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    HttpFixture fHttp;
};

} // namespace

TEST_F(RepoOfferXvfb, InstallAsksTheTermsOnceAndInstallsTheServedBytes)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Start()) << ProgramReport();

    const QString offer = Open(QStringLiteral("sample.zyqp"), kOffer);
    ASSERT_FALSE(offer.isEmpty()) << Screen();
    FocusWindow(offer);
    ExpectOfferAsTwin(offer, QStringLiteral("sample.zyqp"));
    // Install is the default button, and so is Agree.
    KeysTo(fDisplay, offer, {QStringLiteral("Return")});
    const QString terms = WindowTitled(fDisplay, kTerms);
    ASSERT_FALSE(terms.isEmpty()) << Screen();
    FocusWindow(terms);
    ExpectTermsAsTwin(terms);
    KeysTo(fDisplay, terms, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !Installed().isEmpty(); }, kStepMs)) << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), QStringLiteral("/files/ZyqProbe.v1.0.bt")), 1);
    QFile installed(Installed());
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), kProbe);

    // The template ran on the file.
    QString output;
    EXPECT_TRUE(
        WaitFor([&] { return (output = OutputText()).contains(QStringLiteral("ZyqProbe ran on the file")); }, kStepMs))
        << output.toStdString();

    // The twin learns the entry the program installed, where the program's menu shows it.
    auto* record = new RTemplate;
    record->fName = QStringLiteral("ZyqProbe");
    record->fFilename = Installed();
    record->fFileMask = QStringLiteral("*.zyqp");
    record->fCategory = QStringLiteral("Misc");
    RConfig::AddTemplateInOrder(gConfig->fTemplates, record);
    fTwin.Window()->UpdateMenuTemplates(1);
    ExpectTemplatesEntry(QStringLiteral("ZyqProbe"));

    // The next such file runs the installed template: no offer, no terms, no further download.
    EXPECT_TRUE(Open(QStringLiteral("second.zyqp"), kOffer, 3000).isEmpty()) << Screen();
    EXPECT_EQ(fHttp.Log().size(), 1);
    ExpectNoWarnings();
}

TEST_F(RepoOfferXvfb, AlteredBytesInstallNothingAndAskMeLaterOffersAgain)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    fHttp.Serve(QStringLiteral("ZyqProbe.v1.0.bt"), "altered bytes");
    ASSERT_TRUE(Start()) << ProgramReport();

    // Escape is Ask me Later: the next open offers again.
    QString offer = Open(QStringLiteral("sample.zyqp"), kOffer);
    ASSERT_FALSE(offer.isEmpty()) << Screen();
    KeysTo(fDisplay, offer, {QStringLiteral("Escape")});
    offer = Open(QStringLiteral("second.zyqp"), kOffer);
    ASSERT_FALSE(offer.isEmpty()) << Screen();

    KeysTo(fDisplay, offer, {QStringLiteral("Return")});
    const QString terms = WindowTitled(fDisplay, kTerms);
    ASSERT_FALSE(terms.isEmpty()) << Screen();
    KeysTo(fDisplay, terms, {QStringLiteral("Return")});
    // The hash check refuses the download with a message box.
    const QString error = WindowTitled(fDisplay, QStringLiteral("Zyq Editor"));
    ASSERT_FALSE(error.isEmpty()) << Screen();
    // The box's text is selectable: a triple click in its middle selects it all, which X then holds as the
    // selection.
    FocusWindow(error);
    const QRect box = Geometry(fDisplay, error);
    ASSERT_TRUE(ClickAt(fDisplay, QPoint(box.center().x(), box.top() + 30), 1, 3));
    QString selected;
    EXPECT_TRUE(ClipboardComes(
        fDisplay, [&](const QString& text) { return text.contains(kMismatch); }, selected, true))
        << selected.toStdString() << "\n"
        << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), QStringLiteral("/files/ZyqProbe.v1.0.bt")), 1);
    EXPECT_TRUE(Installed().isEmpty());
    KeysTo(fDisplay, error, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(error); }, kStepMs)) << Screen();
    ExpectTemplatesMenuAsTwin();

    // Ignore (Alt+G) puts the template on the ignore list: the next open offers nothing.
    offer = Open(QStringLiteral("third.zyqp"), kOffer);
    ASSERT_FALSE(offer.isEmpty()) << Screen();
    KeysTo(fDisplay, offer, {QStringLiteral("alt+g")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(offer); }, kStepMs)) << Screen();
    EXPECT_TRUE(Open(QStringLiteral("fourth.zyqp"), kOffer, 3000).isEmpty()) << Screen();
    ExpectNoWarnings();
}
