// The repository dialog in the program itself on a virtual X server, its catalogue a working database of twelve
// templates in three categories (TGA.bt in two versions) and two scripts, its server the test's: the first start
// installs the shipped ZIP.bt from the program's data, not the other ZIP.bt the working database carries under a
// shipped id; Templates > Template Repository opens "Repository - Templates"; "tga" in the find field leaves
// TGA.bt; Install asks the terms,
// fetches the newest version and installs it; the Uninstall arrow's Check for Modifications reports it unmodified;
// the older version's row menu installs it, and the card offers Update; the Uninstall arrow's Delete... sends a
// deletion request; the Status page's Update Now with three new records offers to view them and shows them bold on
// History, a second one finds none; "0" days refuses to close; Reset Repository removes the working database;
// Scripts > Script Repository opens on Scripts. The places of the buttons come from the same dialogs built in the
// program's twin, which reads the same catalogue, and so do the pictures the program's must match.

#include "FormRepository.h"
#include "FormRepositoryDelete.h"
#include "HttpFixture.h"
#include "ProgramTwin.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RRepository.h"
#include "RRepositoryRecordModel.h"
#include "ShippedFiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QTabBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

using namespace realwindow;

const char* const kCategories[3] = {"Archive", "Image", "Video"};
const char* const kTemplates[12] = {"ZIP.bt", "RAR.bt", "TAR.bt", "GZ.bt",  "TGA.bt", "PNG.bt",
                                    "GIF.bt", "JPG.bt", "MP4.bt", "AVI.bt", "MKV.bt", "WEBM.bt"};

QByteArray Bytes(const QString& name, const QString& version = QStringLiteral("1.0"))
{
    return "// " + name.toUtf8() + " " + version.toUtf8() + " as published\n";
}

QByteArray Record(const char* kind, int id, const QString& name, const QString& category,
                  const QString& version = QStringLiteral("1.0"))
{
    const QByteArray sha1 = QCryptographicHash::hash(Bytes(name, version), QCryptographicHash::Sha1).toHex();
    return QByteArray("<") + kind + "><id>" + QByteArray::number(id) + "</id><filename>" + name.toUtf8() +
           "</filename><version>" + version.toUtf8() + "</version><category>" + category.toUtf8() +
           "</category><description>" + name.toUtf8() + " files</description><hash>" + sha1 + "</hash><date>2026-01-" +
           QByteArray::number(10 + id) + "</date></" + kind + ">\n";
}

class RepoDialogXvfb : public ProgramBesideTwin
{
protected:
    void SetUp() override
    {
        ProgramBesideTwin::SetUp();
        ASSERT_TRUE(fHttp.Started());
        const QString database =
            fSandbox.filePath(QStringLiteral("data/Glimtrax/Zyq Editor/Repository/ZyqRepository170.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        QByteArray xml;
        int id = 0;
        for (int i = 0; i < 12; ++i) {
            const QString name = QLatin1String(kTemplates[i]);
            xml += Record("template", ++id, name, QLatin1String(kCategories[i / 4]));
            fHttp.Serve(RRepository::FormFilename(name, QStringLiteral("1.0")), Bytes(name));
        }
        const QString tga = QStringLiteral("TGA.bt");
        xml += Record("template", ++id, tga, QStringLiteral("Image"), QStringLiteral("1.1"));
        fHttp.Serve(RRepository::FormFilename(tga, QStringLiteral("1.1")), Bytes(tga, QStringLiteral("1.1")));
        for (const char* name : {"Tidy.zsc", "Count.zsc"})
            xml += Record("script", ++id, QLatin1String(name), QStringLiteral("Text"));
        fDatabase = database;
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        QFile start(Work(QStringLiteral("start.txt")));
        ASSERT_TRUE(start.open(QIODevice::WriteOnly));
        start.write("start\n");
    }
    void TearDown() override
    {
        fLocalDelete.reset();
        fLocal.reset();
        ProgramBesideTwin::TearDown();
    }

    bool Start()
    {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("ZYQ_REPOSITORY_URL"), fHttp.Url());
        return StartBesideTwin(extra);
    }

    // The visible window of that title, once one shows.
    QString Shown(const QString& title, int ms = kStepMs) { return WindowTitled(fDisplay, title, ms); }
    // The dialog titled title that a menu entry opens by keys. When another entry of the menu shares the letter, the
    // letter only moves to it and Return runs it; the menu still open tells that from a dialog slow to come.
    QString FromMenu(const QStringList& keys, const QString& title)
    {
        const QStringList before = VisibleWindows(fDisplay);
        Keys(fDisplay, keys);
        QString dialog = Shown(title, 3000);
        if (dialog.isEmpty()) {
            if (!NewWindowSince(fDisplay, before, 0).isEmpty())
                Keys(fDisplay, {QStringLiteral("Return")});
            dialog = Shown(title);
        }
        return dialog;
    }
    // The twin's dialog at the size of the program's, in the same state, for the places of its widgets.
    TFormRepository* Local(const QString& id)
    {
        QSize size;
        fDialogOrigin = ProgramTwin::WindowOrigin(id, fDisplay, &size);
        if (!fLocal) {
            fLocal = std::make_unique<TFormRepository>(fTwin.Window(), Qt::Dialog);
            fLocal->Setup(0, nullptr, 1);
        }
        fLocal->resize(size);
        fLocal->show();
        // Drawn as the program's active dialog draws: selected rows in the active colours.
        fLocal->activateWindow();
        (void)QTest::qWaitForWindowActive(fLocal.get(), 2000);
        QTest::qWait(100);
        return fLocal.get();
    }
    QPoint OnScreen(const QWidget* widget, const QPoint& local) const
    {
        return widget->mapTo(fLocal.get(), local) + fDialogOrigin;
    }
    // The twin's dialog shows TGA.bt (id 13) in the state the program's has now: its buttons, card and row icon.
    void Mirror(uint32_t state)
    {
        RChangeRecord* record = gRepository->FindChangeRecord(13, 0);
        record->flags = (record->flags & ~(RChangeRecord::kInstalled | RChangeRecord::kUpdateAvailable)) | state;
        fLocal->ShowRecord(0, 13);
        fLocal->UpdateItemState(0, fLocal->LocateTreeItemByID(13), nullptr);
        QTest::qWait(100);
    }
    // The program card's line that holds text on the twin's card, selected by a triple click and read from the X
    // selection, or the last selection read.
    QString CardLine(const QString& text)
    {
        QTextBrowser* card = fLocal->LabelTemplate;
        const QTextBlock block = card->document()->find(text).block();
        if (!block.isValid())
            return QStringLiteral("(the twin's card has no line \"") + text + QStringLiteral("\")");
        const QPoint at = OnScreen(card->viewport(), card->cursorRect(QTextCursor(block)).center() + QPoint(20, 0));
        QString selected;
        const auto holdsText = [&] {
            return ClipboardComes(
                fDisplay, [&](const QString& seen) { return seen.contains(text); }, selected, true, 1000);
        };
        // Until the loaded program has taken the selection, X answers for the one before (or none); the clicks
        // again after a second, past the double-click interval, in case they came too slowly to count as three.
        WaitFor([&] { return ClickAt(fDisplay, at, 1, 3) && holdsText(); }, kStepMs);
        return selected;
    }
    // The program draws TGA.bt's row icon as the twin does.
    void ExpectRowIcon(const std::string& what)
    {
        QTreeView* tree = fLocal->TreeTemplates;
        const QRect rect = tree->visualRect(fLocal->LocateTreeItemByID(13));
        // The two installed icons differ in far more pixels than the 20th a selected row's edge may.
        ExpectDrawnAlike(tree->viewport(), QRect(rect.topLeft(), QSize(rect.height() + 4, rect.height())), what, 20);
    }
    // The twin's deletion form for TGA.bt at the size of the program's.
    TFormRepositoryDelete* LocalDelete(const QString& id)
    {
        QSize size;
        fDeleteOrigin = ProgramTwin::WindowOrigin(id, fDisplay, &size);
        if (!fLocalDelete) {
            fLocalDelete = std::make_unique<TFormRepositoryDelete>(fTwin.Window(), Qt::Dialog);
            fLocalDelete->Setup(0, QStringLiteral("TGA.bt"));
        }
        fLocalDelete->resize(size);
        fLocalDelete->show();
        QTest::qWait(100);
        return fLocalDelete.get();
    }
    QPoint OnDeleteScreen(const QWidget* widget) const
    {
        return widget->mapTo(fLocalDelete.get(), widget->rect().center()) + fDeleteOrigin;
    }
    // The program's dialog shows at the place of a rectangle of the twin dialog's widget what the twin draws there,
    // up to a share-th of its pixels (a 100th unless told); what names it in a failure.
    void ExpectDrawnAlike(const QWidget* widget, const QRect& local, const std::string& what, int share = 100)
    {
        QCoreApplication::sendPostedEvents();
        QTest::qWait(100);
        const QImage drawn = fLocal->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint inTwin = widget->mapTo(fLocal.get(), local.topLeft());
        const QRect twinRect(inTwin, local.size());
        ASSERT_GT(GrabProbe::Ink(drawn, twinRect, GrabProbe::Background(drawn, twinRect)), 20)
            << "the twin drew no " << what;
        const QRect place(OnScreen(widget, local.topLeft()), local.size());
        const int allowed = place.width() * place.height() / share;
        const QImage shot =
            ShotUntil([&] { return Shot(fDisplay, QStringLiteral("repo-dialog-probe.png")); },
                      [&](const QImage& s) { return GrabProbe::Mismatches(s, place, drawn, inTwin) <= allowed; });
        ASSERT_FALSE(shot.isNull());
        EXPECT_LE(GrabProbe::Mismatches(shot, place, drawn, inTwin), allowed)
            << "the program does not show " << what << "\n"
            << Screen();
    }
    // The arrow of a menu button of the twin's dialog, clicked in the program's; the menu that opens.
    QString OpenArrow(const QToolButton* button)
    {
        const QStringList before = VisibleWindows(fDisplay);
        if (!ClickAt(fDisplay, OnScreen(button, QPoint(button->width() - 5, button->height() / 2))))
            return QString();
        return NewWindowSince(fDisplay, before);
    }
    void Type(const QString& text)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text},
             fDisplay);
    }
    // The parts of the one logged POST to path, by name, as their texts; empty unless exactly one came.
    QMap<QString, QString> PostedParts(const QString& path)
    {
        QMap<QString, QString> parts;
        QList<QJsonObject> posts;
        for (const QJsonObject& entry : fHttp.Log())
            if (entry.value(QStringLiteral("method")).toString() == QLatin1String("POST") &&
                entry.value(QStringLiteral("path")).toString() == path)
                posts << entry;
        if (posts.size() != 1)
            return parts;
        for (const QJsonValue& part : posts[0].value(QStringLiteral("parts")).toArray())
            parts.insert(part.toObject().value(QStringLiteral("name")).toString(),
                         part.toObject().value(QStringLiteral("text")).toString());
        return parts;
    }
    QString BoxText(const QString& box) { return ProgramUnderX::BoxText(fDisplay, box); }
    QString Installed(const QString& name = QStringLiteral("TGA.bt"))
    {
        QDirIterator it(fSandbox.path(), {name}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    std::string Screen()
    {
        return ScreenReport(fDisplay, QStringLiteral("repo-dialog.png"), "requests:" + fHttp.Requests());
    }

    HttpFixture fHttp;
    QString fDatabase;
    QPoint fDialogOrigin;
    QPoint fDeleteOrigin;
    std::unique_ptr<TFormRepository> fLocal;
    std::unique_ptr<TFormRepositoryDelete> fLocalDelete;
};

} // namespace

TEST_F(RepoDialogXvfb, BrowseInstallCheckAndUpdateByKeysAndClicks)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Start()) << ProgramReport();

    // The shipped ZIP.bt came from the program's archive; the working database's ZIP.bt (id 1) was not fetched.
    EXPECT_EQ(ReadFile(Installed(QStringLiteral("ZIP.bt"))), shipped::NewestSource(QStringLiteral("ZIP.bt")));
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), QStringLiteral("/files/ZIP.v1.0.bt")), 0);

    // Templates > Template Repository...
    const QString dialog =
        FromMenu({QStringLiteral("alt+l"), QStringLiteral("t")}, QStringLiteral("Repository - Templates"));
    ASSERT_FALSE(dialog.isEmpty()) << Screen();

    // The tree has the focus; the find field is three tabs on.
    KeysTo(fDisplay, dialog,
           {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("t"),
            QStringLiteral("g"), QStringLiteral("a")});
    TFormRepository* local = Local(dialog);
    local->EditTemplateFind->setText(QStringLiteral("tga"));
    emit local->EditTemplateFind->textEdited(QStringLiteral("tga"));
    ASSERT_EQ(local->TreeTemplates->model()->rowCount(), 1);
    ASSERT_FALSE(local->ButtonTemplateInstall->isHidden());
    QThread::msleep(300);

    // Install: the terms first (Agree is the default), then the download.
    const QStringList before = VisibleWindows(fDisplay);
    ASSERT_TRUE(
        ClickAt(fDisplay, OnScreen(local->ButtonTemplateInstall, local->ButtonTemplateInstall->rect().center())));
    const QString terms = Shown(QStringLiteral("Repository - Terms"));
    ASSERT_FALSE(terms.isEmpty()) << Screen();
    KeysTo(fDisplay, terms, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !Installed().isEmpty(); }, kStepMs)) << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), QStringLiteral("/files/TGA.v1.1.bt")), 1);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(Installed()) == Bytes(QStringLiteral("TGA.bt"), QStringLiteral("1.1")); },
                        kStepMs));

    // The row shows the installed icon and the card the state.
    Mirror(RChangeRecord::kInstalled);
    ExpectRowIcon("the installed icon on TGA.bt's row");
    EXPECT_EQ(CardLine(QStringLiteral("Status: Installed")), QStringLiteral("Status: Installed"));

    // The card now offers Uninstall; its arrow holds Check for Modifications.
    fHttp.ClearLog();
    QToolButton* uninstall = local->ButtonTemplateUninstall;
    const QStringList withDialog = VisibleWindows(fDisplay);
    ASSERT_TRUE(ClickAt(fDisplay, OnScreen(uninstall, QPoint(uninstall->width() - 5, uninstall->height() / 2))));
    const QString menu = NewWindowSince(fDisplay, withDialog);
    ASSERT_FALSE(menu.isEmpty()) << Screen();
    Keys(fDisplay, {QStringLiteral("c")});
    const QString box = Shown(QStringLiteral("Zyq Editor"));
    ASSERT_FALSE(box.isEmpty()) << Screen();
    const QString status = BoxText(box);
    EXPECT_TRUE(status.contains(QStringLiteral("Modification status for file '") + Installed()))
        << status.toStdString();
    EXPECT_TRUE(status.split(QLatin1Char('\n')).contains(QStringLiteral("Unmodified"))) << status.toStdString();
    KeysTo(fDisplay, box, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(box); }, kStepMs));

    // The older version from its row's drop-down: the card offers Update and the row says it is installed.
    QTreeWidget* versions = local->TreeTemplateVersions;
    ASSERT_EQ(versions->topLevelItemCount(), 2);
    auto* older = qobject_cast<QToolButton*>(versions->itemWidget(versions->topLevelItem(1), 0));
    ASSERT_NE(older, nullptr);
    ASSERT_FALSE(OpenArrow(older).isEmpty()) << Screen();
    Keys(fDisplay, {QStringLiteral("i")});
    ASSERT_TRUE(WaitFor([&] { return ReadFile(Installed()) == Bytes(QStringLiteral("TGA.bt")); }, kStepMs)) << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), QStringLiteral("/files/TGA.v1.0.bt")), 1);
    Mirror(RChangeRecord::kInstalled | RChangeRecord::kUpdateAvailable);
    ASSERT_FALSE(local->ButtonTemplateUpdate->isHidden());
    versions->topLevelItem(1)->setText(1, QStringLiteral("1.0 (Installed)"));
    ExpectDrawnAlike(local->ButtonTemplateUpdate, local->ButtonTemplateUpdate->rect(), "the card's Update button");
    EXPECT_EQ(CardLine(QStringLiteral("Update Available")), QStringLiteral("Status: Installed, Update Available"));
    ExpectRowIcon("the update icon on TGA.bt's row");
    const QRect olderRow = versions->visualItemRect(versions->topLevelItem(1));
    const int versionWidth = versions->fontMetrics().horizontalAdvance(QStringLiteral("1.0 (Installed)")) + 8;
    ExpectDrawnAlike(versions->viewport(),
                     QRect(versions->header()->sectionViewportPosition(1), olderRow.top(),
                           std::min(versionWidth, versions->header()->sectionSize(1)), olderRow.height()),
                     "\"1.0 (Installed)\" on the older version's row");

    // The Uninstall arrow's Delete... (the fifth entry): the request form, filled in and submitted.
    fHttp.ClearLog();
    fHttp.Answer(QStringLiteral("submit.php"), "<success>Noted");
    ASSERT_FALSE(OpenArrow(uninstall).isEmpty()) << Screen();
    Keys(fDisplay, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                    QStringLiteral("Down"), QStringLiteral("Return")});
    const QString form = Shown(QStringLiteral("Repository - Delete"));
    ASSERT_FALSE(form.isEmpty()) << Screen();
    TFormRepositoryDelete* localDelete = LocalDelete(form);
    // The reason has the focus.
    KeysTo(fDisplay, form, {});
    Type(QStringLiteral("Outdated"));
    ASSERT_TRUE(ClickAt(fDisplay, OnDeleteScreen(localDelete->EditAuthor)));
    Type(QStringLiteral("ann"));
    ASSERT_TRUE(ClickAt(fDisplay, OnDeleteScreen(localDelete->EditEmail)));
    Type(QStringLiteral("ann@example.org"));
    Keys(fDisplay, {QStringLiteral("alt+s")});
    const QString noted = Shown(QStringLiteral("Zyq Editor"));
    ASSERT_FALSE(noted.isEmpty()) << Screen();
    EXPECT_EQ(BoxText(noted), QStringLiteral("Noted"));
    const QMap<QString, QString> posted = PostedParts(QStringLiteral("/submit.php"));
    EXPECT_EQ(posted.value(QStringLiteral("Type")), QStringLiteral("3")) << Screen();
    EXPECT_EQ(posted.value(QStringLiteral("FileName")), QStringLiteral("TGA.bt"));
    EXPECT_EQ(posted.value(QStringLiteral("ChangeAuthor")), QStringLiteral("ann"));
    EXPECT_EQ(posted.value(QStringLiteral("Changes")), QStringLiteral("Outdated"));
    EXPECT_FALSE(posted.contains(QStringLiteral("File")));
    KeysTo(fDisplay, noted, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(noted); }, kStepMs));

    // Status > Update Now with three new records, then View.
    fHttp.Answer(QStringLiteral("update.php"),
                 "<update></update>\n" + Record("template", 16, QStringLiteral("ELF.bt"), QStringLiteral("Code")) +
                     Record("template", 17, QStringLiteral("PE.bt"), QStringLiteral("Code")) +
                     Record("script", 18, QStringLiteral("Sum.zsc"), QStringLiteral("Text")));
    QTabBar* tabs = local->TabsRepository;
    ASSERT_TRUE(ClickAt(fDisplay, OnScreen(tabs, tabs->tabRect(2).center())));
    ASSERT_TRUE(WaitFor([&] { return WindowName(fDisplay, dialog) == QStringLiteral("Repository - Status"); }, kStepMs))
        << Screen();
    local->TabsRepository->setCurrentIndex(2);
    QTest::qWait(100);
    QToolButton* update = local->ButtonRepositoryUpdateNow;
    ASSERT_TRUE(ClickAt(fDisplay, OnScreen(update, QPoint(update->width() / 3, update->height() / 2))));
    const QString offer = Shown(QStringLiteral("Zyq Editor"));
    ASSERT_FALSE(offer.isEmpty()) << Screen();
    const QString question = BoxText(offer);
    EXPECT_TRUE(question.contains(
        QStringLiteral("The repository has been updated with 3 new records. Would you like to view them now?")))
        << question.toStdString();
    KeysTo(fDisplay, offer, {QStringLiteral("Return")});
    EXPECT_TRUE(
        WaitFor([&] { return WindowName(fDisplay, dialog) == QStringLiteral("Repository - History"); }, kStepMs))
        << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("POST"), QStringLiteral("/update.php")), 1);
    // The three new records at the top in bold, the one before them not: the twin reads the database the program
    // has just extended and marks what came after the record it had seen last (15).
    ASSERT_EQ(gRepository->Read(), 0);
    ASSERT_EQ(gRepository->GetLatestID(), 18);
    gConfig->fPreviousLatestRecord = 15;
    local->FillHistoryTree();
    local->LabelHistoryRecent->setVisible(true);
    local->TabsRepository->setCurrentIndex(3);
    QTreeWidget* history = local->TreeHistory;
    ASSERT_GE(history->topLevelItemCount(), 4);
    ASSERT_TRUE(history->topLevelItem(0)->font(0).bold());
    ASSERT_FALSE(history->topLevelItem(3)->font(0).bold());
    const QRect newest = history->visualItemRect(history->topLevelItem(0));
    const QRect fourth = history->visualItemRect(history->topLevelItem(3));
    ExpectDrawnAlike(
        history->viewport(),
        QRect(newest.topLeft(), QPoint(history->header()->sectionViewportPosition(2) - 1, fourth.bottom())),
        "three bold rows over the older ones on History");
    local->TabsRepository->setCurrentIndex(2);

    // "0" days and Close: refused, and the dialog stays on Status.
    ASSERT_TRUE(ClickAt(fDisplay, OnScreen(tabs, tabs->tabRect(2).center())));
    ASSERT_TRUE(WaitFor([&] { return WindowName(fDisplay, dialog) == QStringLiteral("Repository - Status"); }, kStepMs))
        << Screen();

    // A second Update Now, answered "<none>": up to date.
    fHttp.Answer(QStringLiteral("update.php"), "<none>");
    ASSERT_TRUE(ClickAt(fDisplay, OnScreen(update, QPoint(update->width() / 3, update->height() / 2))));
    const QString upToDate = Shown(QStringLiteral("Zyq Editor"));
    ASSERT_FALSE(upToDate.isEmpty()) << Screen();
    EXPECT_EQ(BoxText(upToDate), QStringLiteral("The repository is up to date. No new records were downloaded."));
    KeysTo(fDisplay, upToDate, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(upToDate); }, kStepMs));
    EXPECT_EQ(fHttp.Count(QStringLiteral("POST"), QStringLiteral("/update.php")), 2);

    ASSERT_TRUE(ClickAt(fDisplay, OnScreen(local->EditRepositoryDays, local->EditRepositoryDays->rect().center())));
    Keys(fDisplay, {QStringLiteral("ctrl+a"), QStringLiteral("0")});
    // Alt+C is "&Close" here, though the main window's Column Mode has the same key.
    Keys(fDisplay, {QStringLiteral("alt+c")});
    const QString refused = Shown(QStringLiteral("Zyq Editor"));
    ASSERT_FALSE(refused.isEmpty()) << Screen();
    EXPECT_TRUE(BoxText(refused).contains(
        QStringLiteral("Number of days between updates must be an integer between 1 and 365.")));
    KeysTo(fDisplay, refused, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(refused); }, kStepMs));
    EXPECT_TRUE(VisibleWindows(fDisplay).contains(dialog));
    EXPECT_EQ(WindowName(fDisplay, dialog), QStringLiteral("Repository - Status"));

    // Reset Repository, from Update Now's arrow, and Reset: the working database goes and nothing was downloaded.
    ASSERT_TRUE(QFile::exists(fDatabase));
    ASSERT_FALSE(OpenArrow(update).isEmpty()) << Screen();
    Keys(fDisplay, {QStringLiteral("Down"), QStringLiteral("Return")});
    const QString reset = Shown(QStringLiteral("Zyq Editor"));
    ASSERT_FALSE(reset.isEmpty()) << Screen();
    KeysTo(fDisplay, reset, {QStringLiteral("alt+r")});
    EXPECT_TRUE(WaitFor([&] { return !QFile::exists(fDatabase); }, kStepMs)) << Screen();
    local->LabelRepositoryUpdatesDate->setText(QStringLiteral("(never)"));
    QLabel* never = local->LabelRepositoryUpdatesDate;
    ExpectDrawnAlike(never,
                     QRect(0, 0, std::min(never->width(), never->fontMetrics().horizontalAdvance(never->text()) + 4),
                           never->height()),
                     "\"(never)\" as the last update");

    // Scripts > Script Repository... opens the same dialog on Scripts.
    KeysTo(fDisplay, dialog, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs)) << Screen();
    Focus(fDisplay);
    const QString scripts =
        FromMenu({QStringLiteral("alt+i"), QStringLiteral("s")}, QStringLiteral("Repository - Scripts"));
    EXPECT_FALSE(scripts.isEmpty()) << Screen();

    fOut += fProgram.readAllStandardOutput();
    const QByteArray errors = fProgram.readAllStandardError();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_FALSE(errors.contains("QWidget") || errors.contains("QObject")) << errors.toStdString();
}
