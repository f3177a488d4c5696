// Tools > Options in the program itself on a virtual X server: the Tools menu and Ctrl+, open "Options" on the
// General page with "&OK" focused; a history size of 65 typed there and Enter brings a message box and keeps the
// dialog open (the picture stays in the grab folder); 17 and Enter closes it and writes the configuration; the
// next opening, with 16, writes a file that differs from that one in one byte alone, 17 become 16. How many Tab
// presses lead from OK to the field comes from the dialog itself, built in this process over the defaults.

#include "FormOptions.h"
#include "FormZyqEd.h"
#include "ProgramUnderX.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConverterList.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace realwindow;

class OptionsXvfb : public ProgramUnderX
{
protected:
    // The Tab presses that move the focus from OK to the field, as the dialog's own focus chain runs over the
    // default configuration the program starts with.
    static int TabsFromOkTo(const char* field)
    {
        PrepareConfig();
        gConfig->CreateDefaults();
        TFormOptions dialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        dialog.Setup();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        (void)QTest::qWaitForWindowActive(&dialog);
        dialog.ButtonOK->setFocus(Qt::OtherFocusReason);
        if (dialog.focusWidget() != dialog.ButtonOK)
            return -2;
        QWidget* target = dialog.findChild<QWidget*>(QLatin1String(field));
        for (int tabs = 1; tabs < 200; ++tabs) {
            QWidget* from = dialog.focusWidget();
            QTest::keyClick(from, Qt::Key_Tab);
            if (dialog.focusWidget() == from)
                return -1;
            if (dialog.focusWidget() == target)
                return tabs;
        }
        return -1;
    }

    // What main does before the window: the configuration object and the built-in character sets.
    static void PrepareConfig()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
    }

    // The configuration file the program writes in its folders.
    QString ConfigFile() const
    {
        QDirIterator it(fSandbox.filePath(QString()), {QStringLiteral("ZyqEditor170.cfg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
};

} // namespace

TEST_F(OptionsXvfb, CtrlCommaOpensTheGeneralPageWhoseHistorySizeIsCheckedAndWritten)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    // The dialog built here has the program's configuration folders.
    UseSandboxFolders();
    const int tabs = TabsFromOkTo("EditHistorySize");
    ASSERT_GT(tabs, 0);

    {
        QFile file(Work(QStringLiteral("o.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("options");
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("o.bin")})) << ProgramReport();

    // Keys go to the dialog only once it has the keyboard.
    QString options;
    const auto opened = [&] {
        return WaitFor([&] { return !(options = FindNamed(display, QStringLiteral("Options"))).isEmpty(); }, kStepMs) &&
               WaitForKeyboard(display, options);
    };
    // On a loaded machine a key to a window that has just taken the keyboard was lost now and then (Escape left the
    // dialog open, Ctrl+Comma opened none; the cause is not known). Pressed once more after a while, it does what
    // the first press would have done; a first press that was only slow makes the second one land where it does
    // nothing (the closed dialog's main window, the dialog it opened).
    const auto pressUntil = [&](const QString& key, const QString& window, const std::function<bool()>& done) {
        for (int press = 0; press < 2; ++press) {
            Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, display);
            Keys(display, {key});
            if (WaitFor(done, press == 0 ? 3000 : kStepMs))
                return true;
        }
        return false;
    };
    // The menu entry opens it, and Escape cancels.
    Keys(display, {QStringLiteral("alt+t"), QStringLiteral("o")});
    ASSERT_TRUE(opened()) << ProgramReport();
    ASSERT_TRUE(pressUntil(QStringLiteral("Escape"), options,
                           [&] { return FindNamed(display, QStringLiteral("Options")).isEmpty(); }));

    ASSERT_TRUE(pressUntil(QStringLiteral("ctrl+comma"), fWindowId,
                           [&] { return !FindNamed(display, QStringLiteral("Options")).isEmpty(); }));
    ASSERT_TRUE(opened()) << ProgramReport();
    EXPECT_FALSE(Shot(display, QStringLiteral("options-xvfb-general.png")).isNull());
    QStringList keys(tabs, QStringLiteral("Tab"));
    keys << QStringLiteral("6") << QStringLiteral("5") << QStringLiteral("Return");
    const QStringList before = VisibleWindows(display);
    Keys(display, keys);
    const QString box = NewWindowSince(display, before);
    ASSERT_FALSE(box.isEmpty()) << "no message after 65";
    EXPECT_FALSE(Shot(display, QStringLiteral("options-xvfb-history-error.png")).isNull());
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(box); }, kStepMs));
    EXPECT_FALSE(FindNamed(display, QStringLiteral("Options")).isEmpty()) << "a refused OK keeps the dialog";

    // The focus is back in the field: its text replaced, Enter is OK and the configuration is written.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), options}, display);
    // The first start has written a configuration already: the one OK writes is the next one.
    const QByteArray started = ReadFile(ConfigFile());
    Keys(display, {QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Options")).isEmpty(); }, kStepMs))
        << ProgramReport();
    QByteArray with17;
    ASSERT_TRUE(WaitFor([&] { return (with17 = ReadFile(ConfigFile())) != started && !with17.isEmpty(); }, kStepMs));

    // The second opening shows the General page again, OK focused: the same Tab presses reach the field.
    Focus(display);
    keys = QStringList(tabs, QStringLiteral("Tab"));
    keys << QStringLiteral("1") << QStringLiteral("6") << QStringLiteral("Return");
    Keys(display, {QStringLiteral("ctrl+comma")});
    ASSERT_TRUE(opened());
    Keys(display, keys);
    ASSERT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Options")).isEmpty(); }, kStepMs));
    QByteArray with16;
    ASSERT_TRUE(WaitFor([&] { return (with16 = ReadFile(ConfigFile())) != with17 && !with16.isEmpty(); }, kStepMs));
    // The two files differ in the history size alone: one 32-bit field that went from 17 to 16.
    ASSERT_EQ(with16.size(), with17.size());
    QList<qsizetype> differing;
    for (qsizetype i = 0; i < with16.size(); ++i) {
        if (with16[i] != with17[i])
            differing << i;
    }
    ASSERT_EQ(differing.size(), 1) << differing.size() << " bytes differ";
    EXPECT_EQ(int(with17[differing[0]]), 17);
    EXPECT_EQ(int(with16[differing[0]]), 16);

    // The second opening: OK has the focus, so Space presses it and the dialog closes.
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+comma")});
    ASSERT_TRUE(opened());
    Keys(display, {QStringLiteral("space")});
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Options")).isEmpty(); }, kStepMs));
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();

    // The program prints no Qt warning on the way (with -debug its warnings go to its output).
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    const QByteArray errors = fProgram.readAllStandardError();
    EXPECT_FALSE(errors.contains("QObject::") || errors.contains("QLayout") || errors.contains("QWidget::"))
        << errors.toStdString();
}
