// The repository dialog in the program itself on a virtual X server, its catalogue a working database of twelve
// templates in three categories and two scripts, its server the test's: Templates > Template Repository opens
// "Repository - Templates"; "bmp" in the find field leaves BMP.bt; Install asks the terms, fetches the version and
// installs it; the Uninstall arrow's Check for Modifications reports it unmodified; the Status page's Update Now
// with three new records offers to view them and shows History; Scripts > Script Repository opens on Scripts. The
// places of the buttons come from the same dialog built in the program's twin, which reads the same catalogue.

#include "FormRepository.h"
#include "HttpFixture.h"
#include "ProgramTwin.h"
#include "RRepository.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonObject>
#include <QTabBar>
#include <QToolButton>

namespace {

using namespace realwindow;

const char* const kCategories[3] = {"Archive", "Image", "Video"};
const char* const kTemplates[12] = {"ZIP.bt", "RAR.bt", "TAR.bt", "GZ.bt",  "BMP.bt", "PNG.bt",
                                    "GIF.bt", "JPG.bt", "MP4.bt", "AVI.bt", "MKV.bt", "WEBM.bt"};

QByteArray Bytes(const QString& name)
{
    return "// " + name.toUtf8() + " as published\n";
}

QByteArray Record(const char* kind, int id, const QString& name, const QString& category)
{
    const QByteArray sha1 = QCryptographicHash::hash(Bytes(name), QCryptographicHash::Sha1).toHex();
    return QByteArray("<") + kind + "><id>" + QByteArray::number(id) + "</id><filename>" + name.toUtf8() +
           "</filename><version>1.0</version><category>" + category.toUtf8() + "</category><description>" +
           name.toUtf8() + " files</description><hash>" + sha1 + "</hash><date>2026-01-" + QByteArray::number(10 + id) +
           "</date></" + kind + ">\n";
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
        for (const char* name : {"Tidy.zsc", "Count.zsc"})
            xml += Record("script", ++id, QLatin1String(name), QStringLiteral("Text"));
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
        fLocal.reset();
        ProgramBesideTwin::TearDown();
    }

    bool Start()
    {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("ZYQ_REPOSITORY_URL"), fHttp.Url());
        return StartBesideTwin(extra);
    }

    QString NameOf(const QString& id)
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, fDisplay);
    }
    // The visible window of that title, once one shows.
    QString Shown(const QString& title, int ms = kStepMs)
    {
        QString found;
        WaitFor(
            [&] {
                for (const QString& id : VisibleWindows(fDisplay))
                    if (NameOf(id) == title)
                        found = id;
                return !found.isEmpty();
            },
            ms);
        return found;
    }
    void To(const QString& id, const QStringList& keys)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}, fDisplay);
        QThread::msleep(200);
        Keys(fDisplay, keys);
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
        QTest::qWait(100);
        return fLocal.get();
    }
    QPoint OnScreen(const QWidget* widget, const QPoint& local) const
    {
        return widget->mapTo(fLocal.get(), local) + fDialogOrigin;
    }
    // The lines of a message box's text: each selected by a triple click down the box's middle and read from the
    // X selection.
    QString BoxText(const QString& box)
    {
        To(box, {});
        const QRect r = Geometry(fDisplay, box);
        QStringList lines;
        for (int y = r.top() + 12; y < r.bottom() - 40; y += 8) {
            if (!ClickAt(fDisplay, QPoint(r.center().x(), y), 1, 3))
                continue;
            QThread::msleep(100);
            const QString line = Tool(buildpaths::ClipboardText(), {QStringLiteral("selection")}, fDisplay).trimmed();
            if (!line.isEmpty() && !lines.contains(line))
                lines << line;
        }
        return lines.join(QLatin1Char('\n'));
    }
    QString Installed()
    {
        QDirIterator it(fSandbox.path(), {QStringLiteral("BMP.bt")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    std::string Screen()
    {
        std::string text = "windows:";
        for (const QString& id : VisibleWindows(fDisplay))
            text += " [" + NameOf(id).toStdString() + "]";
        text += "\nrequests:";
        for (const QJsonObject& entry : fHttp.Log())
            text += " " + entry.value(QStringLiteral("method")).toString().toStdString() + " " +
                    entry.value(QStringLiteral("path")).toString().toStdString();
        Tool(QStringLiteral("import"),
             {QStringLiteral("-window"), QStringLiteral("root"), GrabDir() + QStringLiteral("/repo-dialog.png")},
             fDisplay);
        return text + "\n" + ProgramReport();
    }

    HttpFixture fHttp;
    QPoint fDialogOrigin;
    std::unique_ptr<TFormRepository> fLocal;
};

} // namespace

TEST_F(RepoDialogXvfb, BrowseInstallCheckAndUpdateByKeysAndClicks)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(Start()) << ProgramReport();

    // Templates > Template Repository...
    Keys(fDisplay, {QStringLiteral("alt+l"), QStringLiteral("t")});
    QString dialog = Shown(QStringLiteral("Repository - Templates"), 3000);
    if (dialog.isEmpty()) {
        Keys(fDisplay, {QStringLiteral("Return")});
        dialog = Shown(QStringLiteral("Repository - Templates"));
    }
    ASSERT_FALSE(dialog.isEmpty()) << Screen();

    // The tree has the focus; the find field is three tabs on.
    To(dialog, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("b"),
                QStringLiteral("m"), QStringLiteral("p")});
    TFormRepository* local = Local(dialog);
    local->EditTemplateFind->setText(QStringLiteral("bmp"));
    emit local->EditTemplateFind->textEdited(QStringLiteral("bmp"));
    ASSERT_EQ(local->TreeTemplates->model()->rowCount(), 1);
    ASSERT_FALSE(local->ButtonTemplateInstall->isHidden());
    QThread::msleep(300);

    // Install: the terms first (Agree is the default), then the download.
    const QStringList before = VisibleWindows(fDisplay);
    ASSERT_TRUE(
        ClickAt(fDisplay, OnScreen(local->ButtonTemplateInstall, local->ButtonTemplateInstall->rect().center())));
    const QString terms = Shown(QStringLiteral("Repository - Terms"));
    ASSERT_FALSE(terms.isEmpty()) << Screen();
    To(terms, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !Installed().isEmpty(); }, kStepMs)) << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), QStringLiteral("/files/BMP.v1.0.bt")), 1);
    QFile installed(Installed());
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), Bytes(QStringLiteral("BMP.bt")));

    // The card now offers Uninstall; its arrow holds Check for Modifications.
    fHttp.ClearLog();
    local->ButtonTemplateInstall->hide();
    local->ButtonTemplateUninstall->show();
    QTest::qWait(100);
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
    To(box, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(box); }, kStepMs));

    // Status > Update Now with three new records, then View.
    fHttp.Answer(QStringLiteral("update.php"),
                 "<update></update>\n" + Record("template", 15, QStringLiteral("ELF.bt"), QStringLiteral("Code")) +
                     Record("template", 16, QStringLiteral("PE.bt"), QStringLiteral("Code")) +
                     Record("script", 17, QStringLiteral("Sum.zsc"), QStringLiteral("Text")));
    QTabBar* tabs = local->TabsRepository;
    ASSERT_TRUE(ClickAt(fDisplay, OnScreen(tabs, tabs->tabRect(2).center())));
    ASSERT_TRUE(WaitFor([&] { return NameOf(dialog) == QStringLiteral("Repository - Status"); }, kStepMs)) << Screen();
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
    To(offer, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return NameOf(dialog) == QStringLiteral("Repository - History"); }, kStepMs)) << Screen();
    EXPECT_EQ(fHttp.Count(QStringLiteral("POST"), QStringLiteral("/update.php")), 1);

    // Scripts > Script Repository... opens the same dialog on Scripts.
    To(dialog, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs)) << Screen();
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+i"), QStringLiteral("s")});
    QString scripts = Shown(QStringLiteral("Repository - Scripts"), 3000);
    if (scripts.isEmpty()) {
        Keys(fDisplay, {QStringLiteral("Return")});
        scripts = Shown(QStringLiteral("Repository - Scripts"));
    }
    EXPECT_FALSE(scripts.isEmpty()) << Screen();

    fOut += fProgram.readAllStandardOutput();
    const QByteArray errors = fProgram.readAllStandardError();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_FALSE(errors.contains("QWidget") || errors.contains("QObject")) << errors.toStdString();
}
