// File > Print, Print Preview and Page Setup of the main window: their states, the dialogs they chain and the job
// they end in. Dialogs are answered by timers as they come up.

#include "ExecuteFixture.h"
#include "FormConverter.h"
#include "FormOptions.h"
#include "FormPageSetup.h"
#include "FormPrintPreview.h"
#include "FormProject.h"
#include "RConfig.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>
#include <QtEndian>
#include <functional>

namespace {

// Answers modal windows one after the other: each step waits for a modal window of its kind, records its title,
// and acts on it.
class ModalScript
{
public:
    using Step = std::function<bool(QWidget*)>; // false while the window is not the one awaited

    explicit ModalScript(std::vector<Step> steps) : fSteps(std::move(steps)) { Arm(); }
    QStringList seen;
    size_t Done() const { return fNext; }

private:
    void Arm()
    {
        QTimer::singleShot(20, &fContext, [this] { Poll(); });
    }
    void Poll()
    {
        if (fNext >= fSteps.size())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && fSteps[fNext](modal)) {
            seen << modal->windowTitle() + (qobject_cast<QMessageBox*>(modal)
                                                ? QStringLiteral(": ") + qobject_cast<QMessageBox*>(modal)->text()
                                                : QString());
            ++fNext;
        }
        Arm();
    }
    std::vector<Step> fSteps;
    size_t fNext = 0;
    QObject fContext;
};

ModalScript::Step Click(const char* title, std::function<QAbstractButton*(QWidget*)> button)
{
    return [title, button](QWidget* modal) {
        if (modal->windowTitle() != QString::fromLatin1(title))
            return false;
        button(modal)->click();
        return true;
    };
}

// Cancels the print dialog, which offers a PDF file where no printer is installed.
ModalScript::Step CancelPrintDialog(bool* shown)
{
    return [shown](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog)
            return false;
        *shown = true;
        dialog->reject();
        return true;
    };
}

using PrintCommands = ExecuteFixture;

TEST_F(PrintCommands, EnabledOnlyWithADocument)
{
    fWindow->UpdateMenus(0);
    for (QAction* action : {fWindow->ActionFilePrint, fWindow->ActionFilePrintPreview, fWindow->ActionFilePageSetup})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    ASSERT_TRUE(Open(QStringLiteral("lines.txt"), QByteArray("one\ntwo\n").repeated(150)));
    fWindow->UpdateMenus(0);
    for (QAction* action : {fWindow->ActionFilePrint, fWindow->ActionFilePrintPreview, fWindow->ActionFilePageSetup})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+P")), fWindow->ActionFilePrint->shortcut());
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+Shift+P")), fWindow->ActionFilePrintPreview->shortcut());
}

TEST_F(PrintCommands, PageSetupPreviewPageSetupPrintChainInOrderAndEndInTheJob)
{
    ASSERT_TRUE(Open(QStringLiteral("lines.txt"), QByteArray("one\ntwo\n").repeated(150)));
    bool printDialog = false;
    ModalScript script({
        Click("Page Setup", [](QWidget* w) { return static_cast<TFormPageSetup*>(w)->ButtonPrintPreview; }),
        Click("Print Preview", [](QWidget* w) { return static_cast<TFormPrintPreview*>(w)->ButtonPageSetup; }),
        Click("Page Setup", [](QWidget* w) { return static_cast<TFormPageSetup*>(w)->ButtonPrint; }),
        CancelPrintDialog(&printDialog),
    });
    fWindow->ActionFilePageSetup->trigger();
    EXPECT_EQ(4u, script.Done());
    ASSERT_EQ(4, script.seen.size());
    EXPECT_EQ((QStringList{"Page Setup", "Print Preview", "Page Setup"}), script.seen.mid(0, 3));
    // No printer on a test machine: the chain ends in the print dialog, which offers a PDF file.
    EXPECT_TRUE(printDialog) << script.seen[3].toStdString();
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(PrintCommands, PrintMakesThePageSetupDialogWithoutShowingItAndPageSetupShowsThatOne)
{
    ASSERT_TRUE(Open(QStringLiteral("data.bin"), QByteArray(4096, '\x41')));
    delete FormPageSetup;
    bool shown = false;
    {
        bool printDialog = false;
        ModalScript script({[&](QWidget* modal) {
            shown = shown || qobject_cast<TFormPageSetup*>(modal);
            return CancelPrintDialog(&printDialog)(modal);
        }});
        fWindow->ActionFilePrint->trigger();
        EXPECT_EQ(1u, script.Done());
    }
    EXPECT_FALSE(shown);
    TFormPageSetup* made = FormPageSetup;
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->isVisible());
    TFormPageSetup* seen = nullptr;
    ModalScript script({[&](QWidget* modal) {
        seen = qobject_cast<TFormPageSetup*>(modal);
        if (seen)
            seen->ButtonCancel->click();
        return seen != nullptr;
    }});
    fWindow->ActionFilePageSetup->trigger();
    EXPECT_EQ(made, seen);
}

TEST_F(PrintCommands, PreviewWhosePagesCannotBeLaidOutShowsNothing)
{
    ASSERT_TRUE(Open(QStringLiteral("lines.txt"), QByteArray("one\ntwo\n").repeated(150)));
    // No row fits under a font taller than the page: the renderer fails and the preview stays away.
    TFormPageSetup::AllocatePageSetupDialog();
    *TFormPageSetup::fPrinterFont = QFont(QStringLiteral("DejaVu Sans Mono"), 2000);
    QStringList shown;
    ModalScript script({[&](QWidget* modal) {
        shown << modal->windowTitle();
        modal->close();
        return true;
    }});
    fWindow->ActionFilePrintPreview->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
    EXPECT_TRUE(!FormPrintPreview || !FormPrintPreview->isVisible());
    TFormPageSetup::InitializeOptions();
}

TEST_F(PrintCommands, StartUpOwnsThePageSetupBlockAndItsDefaults)
{
    EXPECT_TRUE(TFormPageSetup::fPrinterFont);
    EXPECT_EQ(QStringLiteral("Page %p of %P"), TFormPageSetup::fFooterRight);
    EXPECT_TRUE(TFormPageSetup::GetHost());
}

bool ReadConfig()
{
    bool cancelled = false;
    return gConfig->Read(cancelled) && !cancelled;
}

TEST_F(PrintCommands, FileOfTheReleaseBeforeThePageSetupBlockReadsWholeAndIsWrittenWithIt)
{
    // That release wrote every block but this one, which had no owner then, under the version before.
    constexpr int kReleaseBefore = 17013;
    static_assert(RConfig::kVersion > kReleaseBefore);
    gConfig->CreateDefaults();
    TFormConverter::fByteValue = 0x5A;
    gConfig->fLineSpacingText = 7;
    gConfig->RegisterBlock(RConfigBlock::FormPageSetup, {});
    // Blocks owned from a later release are left out of both files: unowned, they are written and read as nothing.
    for (const RConfig::LateBlock& late : RConfig::kLateBlocks)
        if (late.from > kReleaseBefore + 1)
            gConfig->RegisterBlock(late.block, {});
    gConfig->Write();
    gConfig->RegisterBlock(RConfigBlock::FormPageSetup, {&TFormPageSetup::ReadOptions, &TFormPageSetup::WriteOptions});
    QByteArray old = ReadAll(ConfigName());
    ASSERT_GT(old.size(), 8);
    qToLittleEndian<qint32>(kReleaseBefore, old.data() + 4);
    {
        QFile file(ConfigName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(old.size(), file.write(old));
    }

    TFormPageSetup::InitializeOptions();
    TFormConverter::fByteValue = 0;
    gConfig->fLineSpacingText = 0;
    ASSERT_TRUE(ReadConfig());
    EXPECT_EQ(16, TFormPageSetup::fWidth);
    EXPECT_EQ(QStringLiteral("Page %p of %P"), TFormPageSetup::fFooterRight);
    EXPECT_EQ(1440, TFormPageSetup::fMarginTop);
    // The blocks after it and the preferences at the end are where that release put them.
    EXPECT_EQ(0x5A, TFormConverter::fByteValue);
    EXPECT_EQ(7, gConfig->fLineSpacingText);
    EXPECT_EQ(old, ReadAll(ConfigName() + QStringLiteral(".v") + QString::number(kReleaseBefore)));

    // Written again, the file is the old one under the new version with the block in its slot.
    TFormPageSetup::fWidth = 24;
    TFormPageSetup::fFooterCenter = QStringLiteral("%p");
    gConfig->Write();
    const QByteArray now = ReadAll(ConfigName());
    EXPECT_EQ(RConfig::kVersion, qFromLittleEndian<qint32>(now.constData() + 4));
    FILE* block = std::tmpfile();
    ASSERT_TRUE(block);
    ASSERT_EQ(0, TFormPageSetup::WriteOptions(block, RConfig::kVersion));
    QByteArray blockBytes(int(std::ftell(block)), '\0');
    std::rewind(block);
    ASSERT_EQ(size_t(blockBytes.size()), std::fread(blockBytes.data(), 1, size_t(blockBytes.size()), block));
    std::fclose(block);
    ASSERT_EQ(old.size() + blockBytes.size(), now.size());
    // The window's own block before it follows the live window, so the check starts at the block: it comes where
    // that release put the converter's block, and from there on the file is the old one.
    const qsizetype at = now.indexOf(blockBytes);
    ASSERT_GT(at, 0);
    EXPECT_EQ(old.mid(at), now.mid(at + blockBytes.size()));

    TFormPageSetup::InitializeOptions();
    TFormConverter::fByteValue = 0;
    ASSERT_TRUE(ReadConfig());
    EXPECT_EQ(24, TFormPageSetup::fWidth);
    EXPECT_EQ(QStringLiteral("%p"), TFormPageSetup::fFooterCenter);
    EXPECT_EQ(0x5A, TFormConverter::fByteValue);
    TFormPageSetup::InitializeOptions();
    TFormConverter::fByteValue = 32;
    gConfig->fLineSpacingText = 2;
    TFormOptions::RegisterOptions(*gConfig);
    TFormProject::RegisterOptions(*gConfig);
}

} // namespace
