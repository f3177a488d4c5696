#include "FormOptionsImportList.h"
#include "ListFileSupport.h"
#include "MessagesTestSupport.h"
#include "OptionsFixture.h"
#include "RStandardPaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class ListImportDialog : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        fImport = std::make_unique<TFormOptionsImportList>(nullptr, Qt::Dialog);
        fTemplateDir = QDir::cleanPath(fConfig->GetTemplateDir(1));
        QDir().mkpath(fTemplateDir);
    }
    void TearDown() override
    {
        fImport.reset();
        RConfig::ClearTemplates(fTarget);
        OptionsFixture::TearDown();
    }

    void AddTarget(const QString& name, const QString& fileName = QString())
    {
        auto* record = new RTemplate;
        record->fName = name;
        record->fFilename = fileName;
        fTarget.Add(record);
    }
    const RTemplate* Target(int i) const { return static_cast<const RTemplate*>(fTarget.Get(i)); }
    QStringList TargetNames() const
    {
        QStringList names;
        for (int i = 0; i < fTarget.GetCount(); ++i)
            names << Target(i)->fName;
        return names;
    }
    // Reads the list into the dialog; the error box, when one comes, is closed and recorded.
    int Opened(const std::vector<ListRecord>& records)
    {
        fListName = fFiles.Write(QStringLiteral("list.ztl"), MakeListFile(RListFile::kTemplateList, records));
        return fImport->Setup(RListFile::kTemplateList, &fTarget, fListName, nullptr);
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < fImport->ListChoose->count(); ++i)
            rows << fImport->ListChoose->item(i)->text();
        return rows;
    }
    QStringList Log() const
    {
        const QString text = fImport->EditResults->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void PressImport() { fImport->ButtonImport->click(); }

    TestDir fFiles;
    RList fTarget;
    QString fListName;
    QString fTemplateDir;
    std::unique_ptr<TFormOptionsImportList> fImport;
};

} // namespace

TEST_F(ListImportDialog, RowsSayWhichRecordsCarryAFile)
{
    ASSERT_EQ(Opened({{"A&lpha", "/x/a.bt", std::nullopt},
                      {"Beta", "/x/b.bt", QByteArray("b")},
                      {"Gamma", "/x/c.bt", std::nullopt}}),
              0);
    EXPECT_EQ(Rows(),
              (QStringList{"Alpha (does not include file)", "Beta (includes file)", "Gamma (does not include file)"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fImport->ListChoose->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(fImport->windowTitle(), QStringLiteral("Import Template List"));
    EXPECT_EQ(fImport->ButtonImport->text(), QStringLiteral("&Import >"));
    EXPECT_EQ(fImport->StackWidget->currentIndex(), 0);
}

TEST_F(ListImportDialog, NothingChosenImportsNothing)
{
    ASSERT_EQ(Opened({{"A", "/x/a.bt", std::nullopt}}), 0);
    const std::function<void()> choices[] = {
        [this] { fImport->ListChoose->item(0)->setCheckState(Qt::Unchecked); },
        [this] {
            fImport->CheckRecords->setChecked(false);
            fImport->CheckFiles->setChecked(false);
        },
    };
    for (const auto& choose : choices) {
        ASSERT_EQ(Opened({{"A", "/x/a.bt", std::nullopt}}), 0);
        choose();
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressImport();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: No data selected for import."));
        EXPECT_TRUE(Log().isEmpty());
        EXPECT_EQ(fTarget.GetCount(), 0);
        EXPECT_EQ(fImport->StackWidget->currentIndex(), 0);
        fImport->CheckRecords->setChecked(true);
        fImport->CheckFiles->setChecked(true);
    }
}

TEST_F(ListImportDialog, RecordsAreAddedSkippedOrOverwrittenInPlace)
{
    AddTarget(QStringLiteral("First"));
    AddTarget(QStringLiteral("Z&IP"), QStringLiteral("/old/zip.bt"));
    AddTarget(QStringLiteral("Last"));
    const std::vector<ListRecord> records{{"ZIP", "/new/zip.bt", std::nullopt}, {"zip", "/new/lower.bt", std::nullopt}};
    ASSERT_EQ(Opened(records), 0);
    PressImport();
    // Names match without "&" and with their case.
    EXPECT_EQ(Log(), (QStringList{"Skipped record 'ZIP' (already exists)", "Added template record 'zip'"}));
    EXPECT_EQ(TargetNames(), (QStringList{"First", "Z&IP", "Last", "zip"}));
    EXPECT_EQ(fImport->ButtonImport->text(), QStringLiteral("C&lose"));
    EXPECT_EQ(fImport->StackWidget->currentIndex(), 1);

    ASSERT_EQ(Opened(records), 0);
    fImport->CheckRecordsOverwrite->setChecked(true);
    PressImport();
    EXPECT_EQ(Log(), (QStringList{"Overwrote template record 'ZIP'", "Overwrote template record 'zip'"}));
    EXPECT_EQ(TargetNames(), (QStringList{"First", "ZIP", "Last", "zip"}));
    EXPECT_EQ(Target(1)->fFilename, QStringLiteral("/new/zip.bt"));

    // The second press closes without a second import.
    PressImport();
    EXPECT_EQ(fImport->result(), QDialog::Accepted);
    EXPECT_EQ(fTarget.GetCount(), 4);
}

TEST_F(ListImportDialog, FilesGoToTheirOwnPathOnlyInsideTheConfiguredFolders)
{
    const QString inside = fTemplateDir + QStringLiteral("/Mine.bt");
    QDir().mkpath(fFiles.Path(QStringLiteral("outside")));
    const QString outside = fFiles.Path(QStringLiteral("outside/x.bt"));
    // A link in the templates folder that leads out of it.
    const QString link = fTemplateDir + QStringLiteral("/link.bt");
    QFile::link(outside, link);
    const std::vector<ListRecord> records{
        {"Mine", "($TEMPLATEDIR)/Mine.bt", QByteArray("mine\n\0\xFF", 7)},
        {"Cron", "/etc/cron.d/x", QByteArray("* * * * * evil")},
        {"Dots", "../../.bashrc", QByteArray("evil")},
        {"Up", "($TEMPLATEDIR)/../x", QByteArray("evil")},
        {"Out", outside, QByteArray("evil")},
        {"Link", link, QByteArray("evil")},
    };
    ASSERT_EQ(Opened(records), 0);
    PressImport();
    QString up;
    R_ExpandEnv(QStringLiteral("($TEMPLATEDIR)/../x"), &up);
    const QString error = QStringLiteral("*** ERROR: - Could not write to file '");
    EXPECT_EQ(Log(), (QStringList{"Added template record 'Mine'", "Wrote file '" + inside + "'",
                                  "Added template record 'Cron'", error + "/etc/cron.d/x'",
                                  "Added template record 'Dots'", error + "../../.bashrc'",
                                  "Added template record 'Up'", error + up + "'", "Added template record 'Out'",
                                  error + outside + "'", "Added template record 'Link'", error + link + "'"}));
    EXPECT_EQ(ReadAll(inside), QByteArray("mine\n\0\xFF", 7));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(up)));

    // An existing file is kept unless overwriting is asked for.
    ASSERT_EQ(Opened({records[0]}), 0);
    fImport->CheckRecords->setChecked(false);
    PressImport();
    EXPECT_EQ(Log(), (QStringList{"Skipped file '" + inside + "' (already exists)"}));
    ASSERT_EQ(Opened({{"Mine", "($TEMPLATEDIR)/Mine.bt", QByteArray("new")}}), 0);
    fImport->CheckFilesOverwrite->setChecked(true);
    PressImport();
    EXPECT_EQ(Log(), (QStringList{"Overwrote file '" + inside + "'"}));
    EXPECT_EQ(ReadAll(inside), QByteArray("new"));
}

TEST_F(ListImportDialog, UseDirectoryWritesTheBaseNameThereAndTheEntryFollows)
{
    const QString dir = fFiles.Path(QStringLiteral("chosen/deeper"));
    const std::vector<ListRecord> records{{"B", "($SCRIPTDIR)/sub/b.zsc", QByteArray("bee")},
                                          {"Dots", "/x/..", QByteArray("evil")}};
    ASSERT_EQ(Opened(records), 0);
    fImport->CheckDirectory->setChecked(true);
    fImport->EditDirectory->setText(dir);
    {
        BoxCloser closer(Press(QStringLiteral("&Cancel")));
        PressImport();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("The directory '") + dir +
                                           QStringLiteral("' does not exist. Would you like to create it?"));
        EXPECT_EQ(closer.seen[0].buttons, (QStringList{"&Yes", "&Cancel"}));
    }
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_EQ(fTarget.GetCount(), 0);
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_EQ(fImport->StackWidget->currentIndex(), 0);

    {
        BoxCloser closer(Press(QStringLiteral("&Yes")));
        PressImport();
    }
    const QString written = dir + QStringLiteral("/b.zsc");
    EXPECT_EQ(ReadAll(written), QByteArray("bee"));
    EXPECT_EQ(Log(),
              (QStringList{"Added template record 'B'", "Wrote file '" + written + "'", "Added template record 'Dots'",
                           "*** ERROR: - Could not write to file '" + dir + "/..'"}));
    EXPECT_EQ(Target(0)->fFilename, written);
    EXPECT_EQ(Target(1)->fFilename, QStringLiteral("/x/.."));

    // The choices stay for the next list.
    ASSERT_EQ(Opened(records), 0);
    EXPECT_TRUE(fImport->CheckDirectory->isChecked());
    EXPECT_EQ(fImport->EditDirectory->text(), dir);
    EXPECT_EQ(fImport->StackWidget->currentIndex(), 0);
    EXPECT_TRUE(fImport->EditDirectory->isEnabled());
    fImport->CheckFiles->click();
    EXPECT_FALSE(fImport->EditDirectory->isEnabled());
    EXPECT_FALSE(fImport->CheckDirectory->isEnabled());
}

TEST_F(ListImportDialog, AListTheReaderRefusesIsNotShown)
{
    fListName = fFiles.Write(QStringLiteral("bad.ztl"), QByteArray("%ZSL") + Int32(17013) + Int32(1));
    BoxCloser closer(Press(QStringLiteral("&OK")));
    EXPECT_EQ(fImport->Setup(RListFile::kTemplateList, &fTarget, fListName, nullptr), -1);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: The file '") + fListName +
                                       QStringLiteral("' does not seem to be a valid list file. No data could be "
                                                      "imported."));
}

TEST_F(ListImportDialog, AListGoneSinceItWasReadImportsNothing)
{
    ASSERT_EQ(Opened({{"A", "/x/a.bt", QByteArray("a")}}), 0);
    ASSERT_TRUE(QFile::remove(fListName));
    BoxCloser closer(Press(QStringLiteral("&OK")));
    PressImport();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Could not open file '") + fListName + QStringLiteral("'."));
    EXPECT_EQ(fTarget.GetCount(), 0);
    EXPECT_EQ(fImport->StackWidget->currentIndex(), 0);
}
