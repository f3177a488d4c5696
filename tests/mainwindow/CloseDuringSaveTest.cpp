// Every road that closes, reverts or writes a document again, taken while the document's save is writing: the save
// has the file and its view on the stack, so each is refused with a status warning and no question; the save ends
// with the bytes it began with, and afterwards the same road closes the document as usual. (An exit says more:
// ExitDuringSaveTest.cpp.)

#include "RCompileWindowLink.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "SaveWindowFixture.h"

#include <QMouseEvent>
#include <QTest>
#include <optional>

namespace {

// The save's clock, moved on with each write.
std::atomic<Ruint64> gCloseNow{50000};
Ruint64 CloseNow()
{
    return gCloseNow.load();
}

class CloseDuringSave : public SaveWindowFixture
{
protected:
    void TearDown() override
    {
        R_SetProgressClock(nullptr);
        SaveWindowFixture::TearDown();
    }
    std::vector<uint8_t> Document(TFormEdit* window) const
    {
        RFile* file = window->GetFile();
        std::vector<uint8_t> bytes(size_t(file->GetSize()));
        if (!bytes.empty())
            file->ReadBytes(0, file->GetSize(), bytes.data(), 0);
        return bytes;
    }
    static std::vector<uint8_t> Bytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }
};

TEST_F(CloseDuringSave, EveryCloseRoadIsRefusedWhileTheSaveWrites)
{
    struct Case
    {
        const char* name;
        QString warning;
        std::function<void(TFormZyqEd*, TFormEdit*)> close;
    };
    const QString closing = QStringLiteral("Could not close file while it is being saved.");
    const Case cases[] = {
        {"File > Close (Ctrl+W)", closing, [](TFormZyqEd* w, TFormEdit*) { w->ActionFileClose->trigger(); }},
        {"the tab's close button", closing,
         [](TFormZyqEd*, TFormEdit* edit) {
             RTabWidget* group = edit->GetTabWidget();
             ASSERT_TRUE(group);
             emit group->tabBar()->closeTab(group->indexOf(edit));
         }},
        // The busy window takes the pointer's input; the press that would close still says why it does not.
        {"a press on the tab's close button", closing,
         [](TFormZyqEd*, TFormEdit* edit) {
             ASSERT_GT(gProgressMain->depth.load(), 0);
             RTabWidget* group = edit->GetTabWidget();
             ASSERT_TRUE(group);
             RTabBar* bar = group->tabBar();
             bar->SetShowCloseButton(1);
             const QRect tab = bar->tabRect(bar->currentIndex());
             std::optional<QPoint> cross;
             for (int x = tab.left(); x <= tab.right() && !cross; ++x)
                 if (bar->isPointOverCloseButton(QPoint(x, tab.center().y()), bar->currentIndex()))
                     cross = QPoint(x + 2, tab.center().y());
             ASSERT_TRUE(cross);
             QMouseEvent press(QEvent::MouseButtonPress, *cross, bar->mapToGlobal(*cross), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(bar, &press);
         }},
        {"Close All", closing, [](TFormZyqEd* w, TFormEdit*) { w->ActionFileCloseAll->trigger(); }},
        {"a script's close", closing,
         [](TFormZyqEd* w, TFormEdit* edit) { w->BridgeLink()->CloseFileRequest(edit, true, false, true); }},
        {"a second start's -close", closing,
         [](TFormZyqEd* w, TFormEdit*) {
             w->CommandLine()->Run({QStringLiteral("zyq"), QStringLiteral("-close")});
         }},
        {"File > Revert", QStringLiteral("Could not revert file while it is being saved."),
         [](TFormZyqEd* w, TFormEdit*) { w->ActionFileRevert->trigger(); }},
        {"File > Delete File", QStringLiteral("Could not delete file while it is being saved."),
         [](TFormZyqEd* w, TFormEdit*) { w->on_ActionFileDeleteFile_triggered(); }},
        {"a second Ctrl+S", QStringLiteral("Could not save file while it is being saved."),
         [](TFormZyqEd* w, TFormEdit*) { w->ActionFileSave->trigger(); }},
    };
    // Any question would be answered "Discard", the answer that ended the program.
    fAnswer = QMessageBox::DestructiveRole;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(256 * 1024));
        TFormEdit* window = Open(name);
        ASSERT_TRUE(window);
        Poke(window, 7, 0xee);
        const std::vector<uint8_t> saved = Document(window);
        fQuestions.clear();

        bool tried = false;
        QString warning;
        fIO.onWrite = [&] {
            if (tried)
                return;
            tried = true;
            c.close(fWindow, window);
            warning = Status();
        };
        EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0));
        fIO.onWrite = nullptr;
        ASSERT_TRUE(tried);
        EXPECT_EQ(c.warning, warning);
        EXPECT_TRUE(fQuestions.empty()) << fQuestions.front().text.toStdString();
        ASSERT_TRUE(gEditList.contains(window));
        EXPECT_FALSE(window->GetFile()->IsModified());
        EXPECT_TRUE(saved == Document(window));
        EXPECT_TRUE(saved == Bytes(ReadAll(name)));

        // Once the save has returned the document closes without a question: its changes are on disk.
        EXPECT_EQ(1, fWindow->MainSaveClose()->CloseFile(window, true, true, true));
        EXPECT_FALSE(gEditList.contains(window));
        EXPECT_TRUE(fQuestions.empty());
    }
}

TEST_F(CloseDuringSave, OtherDocumentsStillCloseButCloseAllWaits)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(256 * 1024));
    const QString other = fDir.Write(QStringLiteral("b.bin"), Counting(64));
    TFormEdit* saving = Open(name);
    TFormEdit* idle = Open(other);
    ASSERT_TRUE(saving && idle);
    Poke(saving, 0, 0x11);
    Poke(idle, 0, 0x22);
    fAnswer = QMessageBox::DestructiveRole;

    int idleClosed = 0;
    int allClosed = 0;
    // The save lasts: its bar shows and the events it lets through reach the documents.
    gProgressMain->ConnectToMainWindow();
    R_SetProgressClock(&CloseNow);
    fIO.onWrite = [&] {
        gCloseNow += 300;
        if (idleClosed || allClosed)
            return;
        // Close All asks nothing and leaves both open: a save of one of them is running.
        allClosed = fWindow->MainSaveClose()->CloseAll(1) == 0 ? 1 : -1;
        EXPECT_TRUE(fQuestions.empty());
        // A document the save does not hold closes as usual, with its question.
        idleClosed = fWindow->MainSaveClose()->CloseFile(idle, true, true, true);
    };
    EXPECT_EQ(0, fWindow->MainSaveClose()->SaveFile(saving, RMainSaveClose::kSave, 0, 0));
    fIO.onWrite = nullptr;
    EXPECT_EQ(-1, allClosed);
    EXPECT_EQ(1, idleClosed);
    ASSERT_EQ(1u, fQuestions.size());
    EXPECT_EQ(QStringLiteral("Save changes to '") + other + QStringLiteral("'?"), fQuestions[0].text);
    EXPECT_TRUE(gEditList.contains(saving));
    EXPECT_FALSE(gEditList.contains(idle));
    EXPECT_EQ(char(0x11), ReadAll(name).at(0));
}

} // namespace
