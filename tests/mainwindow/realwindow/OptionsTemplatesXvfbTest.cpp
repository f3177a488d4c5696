// The Templates page in the program itself on a virtual X server, driven by keys. Templates > "View Installed
// Templates..." opens the options dialog on the page; "&Add..." takes ZIPTemplate.bt (no "File Mask" line) through
// the file dialog; "Export List..." writes a template list that this process reads back: one record "ZIP" with the
// mask "*.ZIP" and the file embedded byte for byte. "Edit..." asks before it closes the dialog, and the template is
// then the program's current document. Opened again, the entry deleted and "Import List..." of the exported file
// brings it back: a second export holds it again. The Tab presses between the fields come from a dialog built in
// this process over the same configuration, with and without an entry.

#include "OptionsProgramUnderX.h"
#include "RListFile.h"
#include "RTemplate.h"

#include <QFile>
#include <QTest>

namespace {

using namespace realwindow;

class OptionsTemplatesXvfb : public OptionsProgramUnderX
{
protected:
    void WriteConfiguration()
    {
        const std::unique_ptr<TFormZyqEdWindow> frame = UseSandboxConfiguration();
        RConfig::ClearTemplates(gConfig->fTemplates);
        gConfig->Write();
        MeasureTabs();
    }

    // Focus moves between the page's buttons; disabled fields drop out of the chain, so the counts with an entry
    // differ from those without.
    void MeasureTabs()
    {
        {
            const std::unique_ptr<TFormOptions> dialog = MeasuringDialog();
            dialog->ShowGroup(TFormOptions::kPageTemplates);
            fOkToAdd = TabsBetween(dialog.get(), dialog->ButtonOK, dialog->ButtonTemplateNew);
            fDeleteToImport = TabsBetween(dialog.get(), dialog->ButtonTemplateDelete, dialog->ButtonImport);
            dialog->hide();
        }
        auto* record = new RTemplate;
        record->fName = QStringLiteral("ZIP");
        gConfig->fTemplates.Add(record);
        {
            const std::unique_ptr<TFormOptions> dialog = MeasuringDialog();
            dialog->ShowGroup(TFormOptions::kPageTemplates);
            fAddToExport = TabsBetween(dialog.get(), dialog->ButtonTemplateNew, dialog->ButtonExport);
            fExportToEdit = TabsBetween(dialog.get(), dialog->ButtonExport, dialog->ButtonTemplateEdit);
            fOkToDelete = TabsBetween(dialog.get(), dialog->ButtonOK, dialog->ButtonTemplateDelete);
            fImportToExport = TabsBetween(dialog.get(), dialog->ButtonImport, dialog->ButtonExport);
            dialog->hide();
        }
        RConfig::ClearTemplates(gConfig->fTemplates);
        for (int count : {fOkToAdd, fDeleteToImport, fAddToExport, fExportToEdit, fOkToDelete, fImportToExport})
            ASSERT_GT(count, 0);
    }

    void Type(const QString& text)
    {
        ASSERT_EQ(
            Tool(QStringLiteral("xdotool"),
                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"), text},
                 fDisplay),
            QString());
    }

    QString OpenTemplateList()
    {
        Focus(fDisplay);
        fDialog = NewWindowAfter(fDisplay, {QStringLiteral("alt+l"), QStringLiteral("i")});
        if (fDialog.isEmpty() || !WaitForKeyboard(fDisplay, fDialog))
            fDialog.clear();
        return fDialog;
    }

    // Presses the focused button, which opens a window (a file dialog, a question); answers it with the keys and
    // waits until it went.
    void AnswerWindow(const QStringList& answer, const char* what, bool backToDialog = true)
    {
        const QString window = NewWindowAfter(fDisplay, {QStringLiteral("space")});
        ASSERT_FALSE(window.isEmpty()) << what << " showed no window";
        ASSERT_TRUE(WaitForKeyboard(fDisplay, window)) << what;
        for (const QString& key : answer) {
            if (key.startsWith(QLatin1Char('/')))
                Type(key);
            else
                Keys(fDisplay, {key});
        }
        ASSERT_TRUE(WindowClosed(window)) << what << " stayed open";
        if (backToDialog) {
            ASSERT_NO_FATAL_FAILURE(RefocusDialog());
        }
    }

    // Without a window manager the keyboard does not return to the dialog by itself when a window over it goes;
    // keys sent before it has the keyboard again would be lost.
    void RefocusDialog()
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fDialog}, fDisplay);
        ASSERT_TRUE(WaitForKeyboard(fDisplay, fDialog)) << "the options dialog did not get the keyboard back";
    }

    void ChooseFile(const QString& path, const char* what)
    {
        AnswerWindow({QStringLiteral("ctrl+a"), path, QStringLiteral("Return")}, what);
    }

    // The list file once the export wrote it, read by this process.
    void ExpectZipList(const QString& path, const QByteArray& source)
    {
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(path); }, kStepMs)) << "no list file " << path.toStdString();
        RListFile list;
        ASSERT_EQ(list.Read(RListFile::kTemplateList, path), 0) << list.GetError().toStdString();
        ASSERT_EQ(list.GetCount(), 1);
        const auto* record = static_cast<const RTemplate*>(list.GetRecords().Get(0));
        EXPECT_EQ(record->fName, QStringLiteral("ZIP"));
        EXPECT_EQ(record->fFileMask, QStringLiteral("*.ZIP"));
        ASSERT_TRUE(list.IncludesFile(0));
        FILE* sink = std::tmpfile();
        QString error;
        EXPECT_EQ(list.ExtractFile(0, sink, &error), 0);
        std::rewind(sink);
        QByteArray copied(source.size() + 8, '\0');
        copied.resize(qsizetype(std::fread(copied.data(), 1, size_t(copied.size()), sink)));
        std::fclose(sink);
        EXPECT_EQ(copied, source);
    }

    QString fDialog; // the options dialog's window
    int fOkToAdd = -1;
    int fDeleteToImport = -1;
    int fAddToExport = -1;
    int fExportToEdit = -1;
    int fOkToDelete = -1;
    int fImportToExport = -1;
};

} // namespace

TEST_F(OptionsTemplatesXvfb, AddExportEditDeleteAndImportAnEntryFromTheTemplatesMenu)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration();
    ASSERT_FALSE(HasFatalFailure());

    const QByteArray source("//------\n// File: ZIP.bt\n//------\nstruct { char id[2]; } head;\n");
    const QString templateFile = Work(QStringLiteral("ZIPTemplate.bt"));
    {
        QFile file(templateFile);
        ASSERT_TRUE(QDir().mkpath(Work(QString())));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
    }
    ProgramTwin twin;
    StartBesideTwin(twin, QStringLiteral("start.txt"), QByteArray("start\n"));
    ASSERT_FALSE(HasFatalFailure());

    QString dialog = OpenTemplateList();
    ASSERT_FALSE(dialog.isEmpty()) << "Templates > View Installed Templates showed no dialog\n" << ProgramReport();
    PressTabs(fOkToAdd);
    ChooseFile(templateFile, "Add...");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Grab(QStringLiteral("options-templates-added.png")).isNull());
    const QString exported = Work(QStringLiteral("ZipList.ztl"));
    PressTabs(fAddToExport);
    ChooseFile(exported, "Export List...");
    ASSERT_FALSE(HasFatalFailure());
    ExpectZipList(exported, source);

    // Edit asks first; C&ontinue keeps the changes and opens the template.
    PressTabs(fExportToEdit);
    AnswerWindow({QStringLiteral("alt+o")}, "Edit...", false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WindowClosed(dialog)) << "Continue did not close the options dialog";
    const QString title = QStringLiteral("Zyq Editor - ") + templateFile;
    EXPECT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStepMs))
        << "the template is not the current document; shown: " << ShownTitles(fDisplay).toStdString();

    // The entry was kept: deleted now, the list imported brings it back.
    dialog = OpenTemplateList();
    ASSERT_FALSE(dialog.isEmpty()) << ProgramReport();
    PressTabs(fOkToDelete);
    Keys(fDisplay, {QStringLiteral("space")});
    PressTabs(fDeleteToImport);
    {
        const QString chooser = NewWindowAfter(fDisplay, {QStringLiteral("space")});
        ASSERT_FALSE(chooser.isEmpty()) << "Import List... showed no file dialog";
        ASSERT_TRUE(WaitForKeyboard(fDisplay, chooser));
        Keys(fDisplay, {QStringLiteral("ctrl+a")});
        Type(exported);
        Keys(fDisplay, {QStringLiteral("Return")});
        const QString import = WindowTitled(fDisplay, QStringLiteral("Import Template List"));
        ASSERT_FALSE(import.isEmpty()) << "no import dialog; shown: " << ShownTitles(fDisplay).toStdString();
        ASSERT_TRUE(WaitForKeyboard(fDisplay, import));
        EXPECT_FALSE(Grab(QStringLiteral("options-templates-import-rows.png")).isNull());
        // "&Import >", then "C&lose".
        Keys(fDisplay, {QStringLiteral("alt+i")});
        EXPECT_FALSE(Grab(QStringLiteral("options-templates-import-log.png")).isNull());
        Keys(fDisplay, {QStringLiteral("alt+l")});
        ASSERT_TRUE(WindowClosed(import)) << "Close did not close the import dialog";
        ASSERT_NO_FATAL_FAILURE(RefocusDialog());
    }
    const QString again = Work(QStringLiteral("ZipListAgain.ztl"));
    PressTabs(fImportToExport);
    ChooseFile(again, "Export List... after the import");
    ASSERT_FALSE(HasFatalFailure());
    ExpectZipList(again, source);
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowClosed(dialog));

    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}
