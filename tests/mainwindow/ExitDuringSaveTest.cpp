// File > Exit and closing the window while a document's save is writing: the exit cannot happen now, and the user
// is told so, with the choice to exit once the save has finished. The save ends with its bytes either way.

#include "FormZyqEdWindow.h"
#include "SaveWindowFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class ExitDuringSave : public SaveWindowFixture
{
protected:
    void TearDown() override
    {
        fWindow->MainExit()->fExitAfterSave.stop();
        gShutdown = false;
        gExitCode = 0;
        SaveWindowFixture::TearDown();
    }
};

struct ExitCase
{
    const char* name;
    std::function<void(TFormZyqEd*)> exit;
    const char* answer;
    bool exits;
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

void PressExit(TFormZyqEd* window)
{
    window->ActionFileExit->trigger();
}

// The File menu opened by its keys and Exit chosen by its letter. The save owns the window's input, and the menu
// must still take the keys that reach it.
void MenuKeys(TFormZyqEd* window)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "nothing has the keyboard";
    QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, window->MenuFile) << "Alt+F did not open the File menu";
    QTest::keyClick(menu, Qt::Key_X);
    EXPECT_FALSE(menu->isVisible()) << "the menu did not take its letter";
}

void CloseTheWindow(TFormZyqEd*)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(FormZyqEdWindow, &event);
    EXPECT_FALSE(event.isAccepted()) << "the window closed under a running save";
}

class ExitDuringSaveCases : public ExitDuringSave, public ::testing::WithParamInterface<ExitCase>
{
};

} // namespace

TEST_P(ExitDuringSaveCases, SaysTheSaveMustFinishAndExitsAfterItOnlyWhenAsked)
{
    const ExitCase& c = GetParam();
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(256 * 1024));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    // The keyboard's road needs the window active and the document's editor focused, as in the program.
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    window->GetMainEditor()->setFocus();
    QCoreApplication::processEvents();
    Poke(window, 7, 0xee);
    // Any save question would discard the changes.
    fAnswer = QMessageBox::DestructiveRole;

    BoxCloser closer(Press(QString::fromUtf8(c.answer)));
    bool tried = false;
    fIO.onWrite = [&] {
        if (!tried) {
            tried = true;
            c.exit(fWindow);
        }
    };
    EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
    fIO.onWrite = nullptr;
    ASSERT_TRUE(tried);
    ASSERT_EQ(closer.seen.size(), 1u) << "the exit was refused without a word";
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("File '") + name +
                                       QStringLiteral("' is being saved. The save must finish before Zyq Editor can "
                                                      "exit."));
    EXPECT_EQ(closer.seen[0].buttons, (QStringList{QStringLiteral("&Exit After Saving"), QStringLiteral("&Cancel")}));
    EXPECT_TRUE(fQuestions.empty());
    EXPECT_FALSE(gShutdown) << "the exit went on while the save wrote";
    EXPECT_EQ(char(0xee), ReadAll(name).at(7));
    EXPECT_FALSE(window->GetFile()->IsModified());

    // Once the save has returned: the program ends only when the user asked it to wait and exit.
    EXPECT_EQ(fWindow->MainExit()->fExitAfterSave.isActive(), c.exits);
    if (!c.exits)
        return;
    gExitCode = 7;
    QTimer::singleShot(20000, fWindow, [] { QCoreApplication::exit(-999); });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_TRUE(gShutdown);
    EXPECT_EQ(closer.seen.size(), 1u) << "asked again";
}

INSTANTIATE_TEST_SUITE_P(ExitRoads, ExitDuringSaveCases,
                         ::testing::Values(ExitCase{"FileExitCancelled", PressExit, "&Cancel", false},
                                           ExitCase{"FileExitThenWait", PressExit, "&Exit After Saving", true},
                                           ExitCase{"MenuKeysCancelled", MenuKeys, "&Cancel", false},
                                           ExitCase{"MenuKeysThenWait", MenuKeys, "&Exit After Saving", true},
                                           ExitCase{"WindowCloseCancelled", CloseTheWindow, "&Cancel", false},
                                           ExitCase{"WindowCloseThenWait", CloseTheWindow, "&Exit After Saving", true}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });
