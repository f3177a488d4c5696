// The Templates page in the program itself on a virtual X server, driven by keys. Templates > "View Installed
// Templates..." opens the options dialog on the page; "&Add..." takes ZIPTemplate.bt (no "File Mask" line) through
// the file dialog and OK keeps it: a .zip file opened then finds "ZIP" in the Templates menu, whose pop-up is drawn
// as the twin draws its menu over the same entry. "Export List..." writes a template list that this process reads
// back: one record "ZIP" with the mask "*.ZIP" and the file embedded byte for byte. "Edit..." asks before it closes
// the dialog, and the template is then the program's current document. Opened again, the entry deleted and "Import
// List..." of the exported file brings it back, its log copied out of the program says so, and a second export
// holds it again. The Tab presses between the fields and the place of the log come from dialogs built in this
// process over the same configuration, with and without an entry.

#include "FormOptionsImportList.h"
#include "GrabProbe.h"
#include "OptionsProgramUnderX.h"
#include "RList.h"
#include "RListFile.h"
#include "RTemplate.h"
#include "TwinCaughtUp.h"

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QThread>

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
            fOkPlace = OkPlace(*dialog);
            fOkToAdd = TabsBetween(dialog.get(), dialog->ButtonOK, dialog->ButtonTemplateNew);
            fDeleteToImport = TabsBetween(dialog.get(), dialog->ButtonTemplateDelete, dialog->ButtonImport);
            dialog->hide();
        }
        auto* record = new RTemplate;
        record->fName = QStringLiteral("ZIP");
        gConfig->fTemplates.Add(record);
        {
            // Shown on the page, so that the page's fields are laid out where the program's are.
            const std::unique_ptr<TFormOptions> dialog = MeasuringDialog(QSize(), TFormOptions::kPageTemplates);
            fNamePlace = PlaceIn(dialog.get(), dialog->EditTemplateName);
            fNameToOk = TabsBetween(dialog.get(), dialog->EditTemplateName, dialog->ButtonOK);
            fOkToExport = TabsBetween(dialog.get(), dialog->ButtonOK, dialog->ButtonExport);
            fNameToEdit = TabsBetween(dialog.get(), dialog->EditTemplateName, dialog->ButtonTemplateEdit);
            fOkToDelete = TabsBetween(dialog.get(), dialog->ButtonOK, dialog->ButtonTemplateDelete);
            fImportToExport = TabsBetween(dialog.get(), dialog->ButtonImport, dialog->ButtonExport);
            dialog->hide();
        }
        RConfig::ClearTemplates(gConfig->fTemplates);
        for (int count : {fOkToAdd, fDeleteToImport, fNameToOk, fOkToExport, fNameToEdit, fOkToDelete, fImportToExport})
            ASSERT_GT(count, 0);
    }

    // The options dialog, once it has the keyboard and its OK button the focus.
    QString OpenTemplateList()
    {
        Focus(fDisplay);
        fDialog = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+l"), QStringLiteral("i")});
        if (fDialog.isEmpty() || !WaitForOkFocus(fDialog, fOkPlace, QStringLiteral("options-templates-opened.png")))
            fDialog.clear();
        return fDialog;
    }

    // Presses the focused button, which opens a window (a question); answers it with the keys and waits until it
    // went.
    void AnswerWindow(const QStringList& answer, const char* what)
    {
        const QString window = NewWindowAfter(fDisplay, {QStringLiteral("space")});
        ASSERT_FALSE(window.isEmpty()) << what << " showed no window";
        ASSERT_TRUE(WaitForKeyboard(fDisplay, window)) << what;
        Keys(fDisplay, answer);
        ASSERT_TRUE(WindowClosed(window)) << what << " stayed open";
    }

    // Without a window manager the keyboard does not return to the dialog by itself when a window over it goes;
    // keys sent before it has the keyboard again would be lost.
    void RefocusDialog()
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fDialog}, fDisplay);
        ASSERT_TRUE(WaitForKeyboard(fDisplay, fDialog)) << "the options dialog did not get the keyboard back";
    }

    // Presses the focused button, which opens a file dialog, and enters path there.
    void ChooseFile(const QString& path, const char* what)
    {
        const QString chooser = NewDialogAfter(fDisplay, {QStringLiteral("space")});
        ASSERT_FALSE(chooser.isEmpty()) << what << " showed no file dialog";
        ASSERT_TRUE(WaitForKeyboard(fDisplay, chooser)) << what;
        EnterPath(fDisplay, chooser, path);
        ASSERT_TRUE(WindowClosed(chooser)) << what << " kept its file dialog open";
        ASSERT_NO_FATAL_FAILURE(RefocusDialog());
    }

    // Once the entry list shows its current row, a click on the entry's name field gives the field the keyboard:
    // where the keyboard sits in the dialog after a window over it closed is Qt's to restore. The field is clicked
    // where the dialog built here has it, not where a picture shows a highlight: until the dialog repainted, the
    // screen still holds the closed window's pixels. The keys go once the field shows the focus, so that they
    // count from there and not from wherever the focus sat before the program took in the click.
    void FocusEntryName()
    {
        const QRect placed = Geometry(fDisplay, fDialog);
        const QImage shot =
            ShotUntil([&] { return Grab(QStringLiteral("options-templates-list.png")); },
                      [&](const QImage& image) { return GrabProbe::CurrentRow(image, placed).x() >= 0; });
        ASSERT_GE(GrabProbe::CurrentRow(shot, placed).x(), 0) << "no current row in the Templates page's list";
        ASSERT_TRUE(ClickToFocus(fDialog, fNamePlace, QStringLiteral("options-templates-name.png")));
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

    // File > Open by keys, up to the document's title.
    void OpenByKeys(const QString& path)
    {
        Focus(fDisplay);
        const QString chooser = NewDialogAfter(fDisplay, {QStringLiteral("ctrl+o")});
        ASSERT_FALSE(chooser.isEmpty()) << "File > Open showed no file dialog";
        ASSERT_TRUE(WaitForKeyboard(fDisplay, chooser));
        EnterPath(fDisplay, chooser, path);
        ASSERT_TRUE(WindowClosed(chooser)) << "the file dialog stayed open";
        const QString title = QStringLiteral("Zyq Editor - ") + path;
        ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStepMs))
            << "no window titled " << title.toStdString() << "; shown: " << ShownTitles(fDisplay).toStdString();
        Focus(fDisplay);
    }

    // The program's Templates menu, opened by its keys, is drawn as the twin's over the same template list: the
    // same size (an entry missing or added changes it) and the entry named name where the twin has it. A template
    // run on loading shows the stop entry in the menu while it lasts: the menu is opened again until it went.
    void ExpectTemplatesMenuOffers(ProgramTwin& twin, const QString& name)
    {
        QMenu* menu = twin.Window()->MenuTemplates;
        twin.Window()->UpdateMenuTemplates(1);
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->toolTip() == name && action->isVisible())
                entry = action;
        ASSERT_TRUE(entry) << "the twin's Templates menu lists no " << name.toStdString();
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kStepMs));
        // Opened by keys, the program's menu has its first entry active.
        menu->setActiveAction(menu->actions().value(0));
        ASSERT_TRUE(TwinCaughtUp());
        const QImage drawn = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect place = menu->actionGeometry(entry);
        menu->hide();
        drawn.save(GrabDir() + QStringLiteral("/twin-options-templates-menu.png"));
        ASSERT_GT(GrabProbe::Ink(drawn, place, GrabProbe::Background(drawn, place)), 20)
            << "the twin drew no entry " << name.toStdString();

        QSize size;
        int differing = -1;
        const bool alike = WaitFor(
            [&] {
                Focus(fDisplay);
                const QString shown = NewWindowAfter(fDisplay, {QStringLiteral("alt+l")});
                if (shown.isEmpty())
                    return false;
                const QRect placed = Geometry(fDisplay, shown);
                size = placed.size();
                // A menu maps before it paints: shot until its entry is drawn as the twin's, or the step's time.
                const auto entryAlike = [&](const QImage& shot) {
                    differing = GrabProbe::Mismatches(shot, place.translated(placed.topLeft()), drawn, place.topLeft());
                    return differing <= place.width() * place.height() / 100;
                };
                const QImage shot =
                    size == drawn.size()
                        ? ShotUntil([&] { return Grab(QStringLiteral("options-templates-menu.png")); }, entryAlike)
                        : QImage();
                Keys(fDisplay, {QStringLiteral("Escape")});
                WindowClosed(shown);
                return !shot.isNull() && entryAlike(shot);
            },
            kStepMs);
        EXPECT_TRUE(alike) << "the program's Templates menu is " << size.width() << "x" << size.height()
                           << ", the twin's " << drawn.width() << "x" << drawn.height() << "; " << differing
                           << " pixels of the entry " << name.toStdString() << " differ";
    }

    // Where the import dialog shows its log, in the dialog, and the dialog's size: a dialog built here over the
    // list file and turned to its log page.
    static QRect LogPlace(const QString& listFile, QSize* size)
    {
        RList target;
        TFormOptionsImportList dialog(nullptr,
                                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        if (dialog.Setup(RListFile::kTemplateList, &target, listFile, nullptr) != 0)
            return QRect();
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        dialog.ButtonImport->setText(QStringLiteral("C&lose"));
        dialog.StackWidget->setCurrentIndex(1);
        QCoreApplication::processEvents();
        *size = dialog.size();
        const QRect place(dialog.EditResults->mapTo(&dialog, QPoint(0, 0)), dialog.EditResults->size());
        dialog.hide();
        return place;
    }

    QString fDialog;  // the options dialog's window
    QRect fOkPlace;   // the OK button in the dialog
    QRect fNamePlace; // the entry's name field in the dialog
    int fOkToAdd = -1;
    int fDeleteToImport = -1;
    int fNameToOk = -1;
    int fOkToExport = -1;
    int fNameToEdit = -1;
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
    const QString archive = Work(QStringLiteral("archive.zip"));
    {
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("PK\x03\x04", 4) + Counting(60));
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
    ASSERT_NO_FATAL_FAILURE(FocusEntryName());
    PressTabs(fNameToOk);
    // The tabs are the program's to take in: the key goes once OK has the focus.
    ASSERT_TRUE(WaitForOkFocus(dialog, fOkPlace, QStringLiteral("options-templates-ok.png")))
        << "the tabs from the name field did not reach OK";
    Keys(fDisplay, {QStringLiteral("space")});
    // OK writes the configuration and rebuilds the menus before the dialog goes: on a loaded machine, a start's work.
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStartMs))
        << "OK did not close the options dialog";

    // The twin's list holds the entry alone, as the page made it: the header names no category.
    {
        RConfig::ClearTemplates(gConfig->fTemplates);
        auto* record = new RTemplate;
        record->fName = QStringLiteral("ZIP");
        record->fFileMask = QStringLiteral("*.ZIP");
        record->fFilename = templateFile;
        gConfig->fTemplates.Add(record);
    }
    ASSERT_NO_FATAL_FAILURE(OpenByKeys(archive));
    ASSERT_NO_FATAL_FAILURE(ExpectTemplatesMenuOffers(twin, QStringLiteral("ZIP")));

    dialog = OpenTemplateList();
    ASSERT_FALSE(dialog.isEmpty()) << ProgramReport();
    const QString exported = Work(QStringLiteral("ZipList.ztl"));
    PressTabs(fOkToExport);
    ChooseFile(exported, "Export List...");
    ASSERT_FALSE(HasFatalFailure());
    ExpectZipList(exported, source);

    // Edit asks first; C&ontinue keeps the changes and opens the template.
    ASSERT_NO_FATAL_FAILURE(FocusEntryName());
    PressTabs(fNameToEdit);
    AnswerWindow({QStringLiteral("alt+o")}, "Edit...");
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
        const QString chooser = NewDialogAfter(fDisplay, {QStringLiteral("space")});
        ASSERT_FALSE(chooser.isEmpty()) << "Import List... showed no file dialog";
        ASSERT_TRUE(WaitForKeyboard(fDisplay, chooser));
        EnterPath(fDisplay, chooser, exported);
        const QString import = WindowTitled(fDisplay, QStringLiteral("Import Template List"));
        ASSERT_FALSE(import.isEmpty()) << "no import dialog; shown: " << ShownTitles(fDisplay).toStdString();
        ASSERT_TRUE(WaitForKeyboard(fDisplay, import));
        // "&Import >" turns the dialog to its log once the press is over; the keys that follow go to that page.
        const QRect placed = Geometry(fDisplay, import);
        const QImage rows = Grab(QStringLiteral("options-templates-import-rows.png")).copy(placed);
        Keys(fDisplay, {QStringLiteral("alt+i")});
        const auto turned = [&](const QImage& shot) {
            return GrabProbe::Mismatches(shot, placed, rows, QPoint(0, 0)) > placed.width() * placed.height() / 100;
        };
        const QImage log = ShotUntil([&] { return Grab(QStringLiteral("options-templates-import-log.png")); }, turned);
        ASSERT_TRUE(!log.isNull() && turned(log)) << "Import did not turn the dialog to its log";
        // The log copied out of the program.
        QSize size;
        const QRect logPlace = LogPlace(exported, &size);
        ASSERT_FALSE(logPlace.isEmpty());
        ASSERT_EQ(placed.size(), size) << "the program's import dialog is not the size of the one built here";
        // A click gives the log the keyboard; it selects all and copies.
        ASSERT_TRUE(ClickAt(fDisplay, placed.topLeft() + logPlace.center()));
        Keys(fDisplay, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        Grab(QStringLiteral("options-templates-import-copied.png"));
        QString copied;
        EXPECT_TRUE(ClipboardComes(
            fDisplay, [](const QString& text) { return text.contains(QStringLiteral("Added template record 'ZIP'")); },
            copied))
            << "the import's log reads: " << copied.toStdString();
        // "C&lose".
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
