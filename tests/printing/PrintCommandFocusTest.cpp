// The File menu's printing commands as the room runs them: nothing without a document, and with one the focus is
// saved before the dialog comes up and given back once it has gone.

#include "DocumentFixture.h"
#include "FormPageSetup.h"
#include "FormPrintPreview.h"
#include "RPrintCommands.h"
#include "RPrintHost.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records the focus calls and, in between, the modal dialogs the host's window saw come up.
class RecordingHost : public RPrintHost
{
public:
    QWidget* Window() override { return nullptr; }
    QRect WindowGeometry() override { return QRect(0, 0, 700, 600); }
    void FixCursor() override {}
    void SaveFocus() override { calls << QStringLiteral("save"); }
    void ReturnFocus() override { calls << QStringLiteral("return"); }
    QStringList calls;
};

// Closes each modal dialog as it comes up, noting its title in the host's calls.
class ModalCloser
{
public:
    explicit ModalCloser(RecordingHost& host) : fHost(host) { Arm(); }

private:
    void Arm()
    {
        QTimer::singleShot(10, &fContext, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                fHost.calls << dialog->windowTitle();
                dialog->reject();
            }
            Arm();
        });
    }
    RecordingHost& fHost;
    QObject fContext;
};

class PrintCommandFocus : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        TFormPageSetup::InitializeOptions();
        fSavedEdit = gEdit;
        gEdit = nullptr;
    }
    void TearDown() override
    {
        delete FormPrintPreview;
        delete FormPageSetup;
        gEdit = fSavedEdit;
        TFormPageSetup::InitializeOptions();
        DocumentFixture::TearDown();
    }

    RecordingHost fHost;
    RPrintCommands fCommands{fHost};
    TFormEdit* fSavedEdit = nullptr;
};

using Command = void (RPrintCommands::*)();

TEST_F(PrintCommandFocus, WithoutADocumentNoCommandTouchesTheFocusOrMakesADialog)
{
    for (Command command : {&RPrintCommands::Print, &RPrintCommands::PrintPreview, &RPrintCommands::PageSetup})
        (fCommands.*command)();
    EXPECT_TRUE(fHost.calls.isEmpty()) << fHost.calls.join(", ").toStdString();
    EXPECT_FALSE(FormPageSetup);
    EXPECT_FALSE(FormPrintPreview);
}

TEST_F(PrintCommandFocus, TheFocusIsSavedBeforeTheDialogAndReturnedAfterIt)
{
    gEdit = OpenDocument(QByteArray("one\ntwo\n").repeated(40), 1);
    const struct
    {
        Command command;
        const char* dialog;
    } cases[] = {
        {&RPrintCommands::PageSetup, "Page Setup"},
        {&RPrintCommands::PrintPreview, "Print Preview"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        fHost.calls.clear();
        ModalCloser closer(fHost);
        (fCommands.*c.command)();
        EXPECT_EQ(fHost.calls,
                  (QStringList{QStringLiteral("save"), QLatin1String(c.dialog), QStringLiteral("return")}));
    }
}

} // namespace
