// The main window on a real X server over a project, driven by keys sent through the X server: Project > Open
// (Alt+P, O), Ctrl+Shift+F with "Current Project" in the Find In field and Alt+A list the project's files with
// the line counts grep gives, a file new in the live folder is searched by the next Alt+A, Ctrl+Shift+R with
// Alt+R replaces in them as sed would, and after Project > Close (Alt+P, C) the search says no project is open.
// A picture of the screen with the Find in Files panel is kept in ZYQ_GRAB_DIR.

#include "FindProjectFixture.h"
#include "ProgramUnderX.h"
#include "RMessages.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>

namespace {

class FindProjectXvfb : public FindProjectFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        FindProjectFixture::SetUp();
        fDisplay = qEnvironmentVariable("DISPLAY");
        fFrame->resize(1100, 800);
        fFrame->show();
        fFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
    }

    // Keys and text through the X server; they queue there until the window reads them.
    void Keys(const QStringList& keys)
    {
        ASSERT_TRUE(realwindow::RunTool(
            QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + keys, fDisplay));
    }

    // Types the text into the field unless it holds it already: typed again, a text of the field's history would
    // open the history's list over the bar, which then takes the keys meant for the bar.
    void Fill(QLineEdit* field, const QString& text)
    {
        if (field->text() == text)
            return;
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
        Keys({QStringLiteral("ctrl+a")});
        TypeText(fDisplay, text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->text() == text; }, 5000))
            << field->objectName().toStdString() << " holds " << field->text().toStdString();
    }

    // The find bar in its files mode by its shortcut, the value and the place typed into their fields, and the
    // run started by the bar's own key.
    void RunByKeys(bool replace)
    {
        Keys({replace ? QStringLiteral("ctrl+shift+r") : QStringLiteral("ctrl+shift+f")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return FormFindBar && FormFindBar->isVisible() && FormFindBar->GetMode() == (replace ? 3 : 2); },
            5000));
        Fill(FormFindBar->EditFindValue, QStringLiteral("Needle"));
        if (replace)
            Fill(FormFindBar->EditReplaceValue, QStringLiteral("Thread"));
        Fill(FormFindBar->EditFindIn, QStringLiteral("Current Project"));
        ASSERT_FALSE(HasFatalFailure());
        // The run's report replaces this.
        const QString before = QStringLiteral("before the run");
        R_ShowStatusMessage(before);
        Keys({replace ? QStringLiteral("alt+r") : QStringLiteral("alt+a")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Status() != before; }, 10000)) << "the run did not start";
        WaitForRun();
    }

    // What grep -c counts: the lines with the word, per file that has any (grep ends with 1 for none).
    FileHits GrepCounts(const QStringList& names) const
    {
        FileHits counts;
        for (const QString& name : names) {
            QString out;
            realwindow::RunTool(QStringLiteral("grep"),
                                {QStringLiteral("-c"), QStringLiteral("Needle"), fDir.Path(name)}, fDisplay, &out);
            if (out.toInt() > 0)
                counts[name.toStdString()] = out.toInt();
        }
        return counts;
    }

    // What sed makes of the file: the bytes Replace in Files should leave (its output is read trimmed, so the
    // file's own last line break goes back on).
    QByteArray Sed(const QString& name) const
    {
        QString out;
        realwindow::RunTool(QStringLiteral("sed"), {QStringLiteral("s/Needle/Thread/g"), fDir.Path(name)}, fDisplay,
                            &out);
        return out.toLocal8Bit() + '\n';
    }

    QString fDisplay;
};

TEST_F(FindProjectXvfb, FindAndReplaceInFilesOverTheOpenProjectFromTheKeyboard)
{
    CloseBoxes();
    fChosen = {fProjectFile};
    Keys({QStringLiteral("alt+p"), QStringLiteral("o")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return gProject && gProject->fFilename == fProjectFile; }, 10000));
    ASSERT_EQ(fDialogs.size(), 1u) << "Open Project asked for its file once";

    QStringList names = {QStringLiteral("one.txt"), QStringLiteral("two.txt"), QStringLiteral("live/a.txt"),
                         QStringLiteral("live/b.txt"), QStringLiteral("live/sub/c.txt")};
    RunByKeys(false);
    ASSERT_FALSE(HasFatalFailure());
    FileHits grep = GrepCounts(names);
    ASSERT_EQ(grep.size(), 4u);
    EXPECT_EQ(Listed(), grep);
    ASSERT_TRUE(fWindow->DockOutputFindInFiles->isVisible());
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(realwindow::GrabDir() + QStringLiteral("/find-project-results.png"));

    // A file put into the live folder meanwhile is searched by the next run.
    fDir.Write(QStringLiteral("live/sub/late.txt"), "x Needle\nNeedle y\n");
    names << QStringLiteral("live/sub/late.txt");
    RunByKeys(false);
    ASSERT_FALSE(HasFatalFailure());
    grep = GrepCounts(names);
    ASSERT_EQ(grep.size(), 5u);
    EXPECT_EQ(Listed(), grep);

    // Replace in Files leaves every file as sed makes it; the results say what was replaced where.
    std::map<QString, QByteArray> expected;
    for (const QString& name : names)
        expected[name] = Sed(name);
    expected[QStringLiteral("live/d.bin")] = Bytes("live/d.bin");
    RunByKeys(true);
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [name, bytes] : expected)
        EXPECT_EQ(Bytes(name.toLatin1().constData()), bytes) << name.toStdString();
    EXPECT_EQ(Listed(), grep);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Replaced 9 occurrences of 'Needle' in 5 files")))
        << Status().toStdString();
    EXPECT_TRUE(FilesList()->GetFindViewCaption(0, 1).startsWith(QLatin1String("Replaced ")));
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('|')).toStdString();

    Keys({QStringLiteral("alt+p"), QStringLiteral("c")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gProject; }, 10000));
    RunByKeys(false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: No project is open for searching.")})
        << BoxTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
