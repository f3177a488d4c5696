// Export and import under the pages: all settings as a configuration file, a theme file, and the table of a
// custom character set. File dialogs are answered through RFileDialog's hook, in a folder of the test's own.

#include "OptionsThemeSupport.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RSettingsStream.h"
#include "RThemeSlotNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Answers every file dialog with the next name (none when they run out) and keeps what was asked.
class FileAnswers
{
public:
    explicit FileAnswers(QStringList names) : fNames(std::move(names))
    {
        RFileDialog::SetAnswer([this](const RFileDialog::Request& request) {
            requests.push_back(request);
            return fNames.isEmpty() ? QStringList() : QStringList{fNames.takeFirst()};
        });
    }
    ~FileAnswers() { RFileDialog::SetAnswer({}); }
    std::vector<RFileDialog::Request> requests;

private:
    QStringList fNames;
};

class OptionsSettingsFile : public OptionsColorsFixture
{
protected:
    QString Config() const { return fConfig->fConfigFilename; }
    QString Error(const QString& name) const
    {
        return QStringLiteral("Error: Could not import file '") + name + QStringLiteral("'.");
    }
    // Another configuration of the same program, written to the file: the history size differs by delta.
    QString WriteOther(const QString& fileName, int delta)
    {
        const QString chosen = fFiles.Path(fileName);
        const QString real = Config();
        fConfig->fConfigFilename = chosen;
        fConfig->fRecentListSize = fConfig->fRecentListSize + delta;
        fConfig->Write();
        fConfig->fConfigFilename = real;
        return chosen;
    }
    TestDir fFiles;
};

class OptionsCharSetFile : public OptionsColorsFixture
{
protected:
    void OpenSets()
    {
        D().Setup();
        D().ShowGroup(TFormOptions::kPageCharacterSets);
    }
    int IndexOf(int id) { return RConfig::FindCharSetIndexByID(D().fCharSets, id); }
    RCharSet* Set(int index) { return static_cast<RCharSet*>(D().fCharSets.Get(index)); }
    // A custom single-byte set added from the ANSI set, selected.
    RCharSet* AddCustom()
    {
        D().ListCharSets->setCurrentRow(IndexOf(1));
        D().DoListNewItem();
        return D().fSelectedCharSet;
    }
    TestDir fFiles;
};

// Agrees to the import question and closes the message after it.
void ImportThenOK(QMessageBox* box)
{
    for (const QString& text : {QStringLiteral("&Import and &Restart"), QStringLiteral("&OK")}) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
    }
    PressEsc(box);
}

const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";

} // namespace

TEST_F(OptionsSettingsFile, ExportProposesTheDocumentsFileFirstThenTheLastOne)
{
    OpenColors();
    D().ShowGroup(TFormOptions::kPageGeneral);
    const QString first = fFiles.Path(QStringLiteral("first.cfg"));
    const QString second = fFiles.Path(QStringLiteral("second.cfg"));
    FileAnswers answers({first, second});
    const QString real = Config();
    D().ButtonExport->click();
    D().ButtonExport->click();
    ASSERT_EQ(answers.requests.size(), 2u);
    EXPECT_EQ(answers.requests[0].kind, RFileDialog::kSaveFile);
    EXPECT_EQ(answers.requests[0].caption, QStringLiteral("Export All Settings"));
    EXPECT_EQ(answers.requests[0].filter, QStringLiteral("Zyq Editor Configuration File (*.cfg);;All Files (*)"));
    EXPECT_EQ(answers.requests[0].dir, TFormOptions::GetDefaultSettingsFilename());
    EXPECT_EQ(QFileInfo(answers.requests[0].dir).fileName(), QStringLiteral("ZyqEditor.cfg"));
    EXPECT_EQ(answers.requests[1].dir, first);
    EXPECT_EQ(fConfig->fConfigFilename, real);
    EXPECT_EQ(fHost.saved, 2);
    EXPECT_TRUE(TFormOptions::IsReadableConfigFile(first));
    EXPECT_TRUE(TFormOptions::IsReadableConfigFile(second));
    EXPECT_FALSE(QFileInfo::exists(real)) << "the export wrote the real configuration";
}

TEST_F(OptionsSettingsFile, ImportKeepsBackupsReplacesTheFileAndAsksForARestart)
{
    fConfig->Write();
    const QByteArray old = ReadAll(Config());
    ASSERT_FALSE(old.isEmpty());
    // Another configuration: the same program's file with another history size.
    const QString chosen = WriteOther(QStringLiteral("other.cfg"), 1);
    const QByteArray imported = ReadAll(chosen);
    ASSERT_NE(imported, old);

    D().Setup();
    D().ShowGroup(TFormOptions::kPageGeneral);
    {
        // Cancel at the question changes no file.
        FileAnswers answers({chosen});
        BoxCloser closer(Press(QStringLiteral("&Cancel")));
        D().ButtonImport->click();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Loading this file will change all settings and requires "
                                                      "restarting the application. Are you sure you wish to "
                                                      "continue?"));
        EXPECT_EQ(closer.seen[0].buttons,
                  (QStringList{QStringLiteral("&Import and &Restart"), QStringLiteral("&Cancel")}));
        EXPECT_EQ(answers.requests.at(0).caption, QStringLiteral("Import All Settings"));
    }
    EXPECT_EQ(ReadAll(Config()), old);
    EXPECT_FALSE(QFileInfo::exists(Config() + QStringLiteral(".old1")));
    EXPECT_EQ(D().fRestartRequest, TFormOptions::kRestartNone);

    for (const char* backup : {".old1", ".old2"}) {
        SCOPED_TRACE(backup);
        const QByteArray before = ReadAll(Config());
        D().Setup();
        D().ShowGroup(TFormOptions::kPageGeneral);
        D().show();
        FileAnswers answers({chosen});
        BoxCloser closer(Press(QStringLiteral("&Import and &Restart")));
        D().ButtonImport->click();
        EXPECT_EQ(ReadAll(Config() + QLatin1String(backup)), before);
        EXPECT_EQ(ReadAll(Config()), imported);
        EXPECT_EQ(D().fRestartRequest, TFormOptions::kRestartImported);
        EXPECT_EQ(D().result(), int(QDialog::Rejected));
        EXPECT_TRUE(D().isHidden());
    }
}

// Files the next start would throw away (or could not read at all), each refused with its reason after the
// question and before the configuration is backed up or replaced.
using SettingsImport = OptionsSettingsFile;

TEST_F(SettingsImport, AFileTheNextStartWouldThrowAwayIsRefusedWithItsReasonBeforeAnythingIsReplaced)
{
    fConfig->Write();
    const QByteArray old = ReadAll(Config());
    ASSERT_GT(old.size(), 64);
    // Only the head of a file of that version: the tag decides.
    const auto headOf = [](int version) {
        MemStream out;
        R_WriteTag("%CFG", version, out.f());
        std::fflush(out.f());
        return out.Bytes() + QByteArray(64, '\0');
    };
    // The first folder name of the head claims more characters than the file holds; the end is whole.
    QByteArray corrupt = old;
    corrupt.replace(12, 4, QByteArray("\xff\xff\xff\x7f", 4));
    const QString notConfig = QStringLiteral("The file is not a Zyq Editor configuration file.");
    const QString incomplete = QStringLiteral("The file is incomplete: its end is missing.");
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"picture.png", QByteArray(kPng, sizeof kPng - 1), notConfig},
        {"empty.cfg", QByteArray(), QStringLiteral("The file is empty.")},
        {"newer.cfg", headOf(RConfig::kVersion + 1), QStringLiteral("The file is from a newer version of Zyq Editor.")},
        {"ancient.cfg", headOf(RConfig::kOldestVersion - 1),
         QStringLiteral("The file is from an old version of Zyq Editor and could not be loaded.")},
        {"missing.cfg", QByteArray("-"), QStringLiteral("The file could not be read.")},
        {"tag-only.cfg", old.left(8), incomplete},
        {"cut-by-one.cfg", old.left(old.size() - 1), incomplete},
        {"cut-half-way.cfg", old.left(old.size() / 2), incomplete},
        {"corrupt.cfg", corrupt, QStringLiteral("The file is corrupt.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString name = fFiles.Path(QLatin1String(c.name));
        if (c.bytes != "-")
            name = fFiles.Write(QLatin1String(c.name), c.bytes);
        D().Setup();
        D().ShowGroup(TFormOptions::kPageGeneral);
        FileAnswers answers({name});
        BoxCloser closer(ImportThenOK);
        D().ButtonImport->click();
        // The question, then the refusal.
        ASSERT_EQ(closer.seen.size(), 2u);
        EXPECT_EQ(closer.seen[1].text, Error(name) + QLatin1Char(' ') + c.reason);
        EXPECT_EQ(ReadAll(Config()), old);
        EXPECT_FALSE(QFileInfo::exists(Config() + QStringLiteral(".old1")));
        EXPECT_EQ(D().fRestartRequest, TFormOptions::kRestartNone);
    }
}

TEST_F(SettingsImport, TheImportedFileIsTheChosenOneByteForByteAndReadableByTheUserAlone)
{
    fConfig->Write();
    const QString chosen = WriteOther(QStringLiteral("other.cfg"), 3);
    // Handed over by someone else, readable by all.
    ASSERT_TRUE(
        QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    D().Setup();
    D().ShowGroup(TFormOptions::kPageGeneral);
    FileAnswers answers({chosen});
    BoxCloser closer(Press(QStringLiteral("&Import and &Restart")));
    D().ButtonImport->click();
    EXPECT_EQ(D().fRestartRequest, TFormOptions::kRestartImported);
    EXPECT_EQ(ReadAll(Config()), ReadAll(chosen));
    // Owner bits and those of group and others; the user bits repeat the owner's for whoever runs the test.
    EXPECT_EQ(QFileInfo(Config()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(OptionsSettingsFile, AFailedCopyIsReportedAndNothingRestarts)
{
    fConfig->Write();
    const QString chosen = fFiles.Path(QStringLiteral("good.cfg"));
    QFile::copy(Config(), chosen);
    // A configuration in a folder that is gone: the copy cannot be made.
    fConfig->fConfigFilename = fFiles.Path(QStringLiteral("gone/ZyqEditor170.cfg"));
    D().Setup();
    D().ShowGroup(TFormOptions::kPageGeneral);
    FileAnswers answers({chosen});
    BoxCloser closer(ImportThenOK);
    D().ButtonImport->click();
    ASSERT_EQ(closer.seen.size(), 2u);
    EXPECT_EQ(closer.seen[1].text, Error(chosen));
    EXPECT_EQ(D().fRestartRequest, TFormOptions::kRestartNone);
}

TEST_F(OptionsSettingsFile, AThemeGoesOutAndComesBackAndACutFileChangesNothing)
{
    OpenColors();
    Choose(Picker(Row(QStringLiteral("Editor")), 2), 0x102030);
    const QString file = fFiles.Path(QStringLiteral("mine.ztm"));
    {
        FileAnswers answers({file});
        D().ExportList(TFormOptions::kPageColors);
        ASSERT_EQ(answers.requests.size(), 1u);
        EXPECT_EQ(answers.requests[0].caption, QStringLiteral("Export Theme"));
        EXPECT_TRUE(answers.requests[0].dir.endsWith(QStringLiteral("/Custom")));
    }
    RTheme read;
    ASSERT_EQ(read.Import(file), 0);
    read.ChangeTheme(QStringLiteral("Custom"), 1, 0);
    EXPECT_EQ(read.GetColor(RSlot::EditorBack), 0x102030);

    const QByteArray whole = ReadAll(file);
    ASSERT_GT(whole.size(), 8);
    RTheme before;
    before.Copy(*gTheme);
    BoxCloser closer(Press(QStringLiteral("&OK")));
    // The reader stops before the end tag (8 bytes): every cut before it loses a record.
    for (qsizetype cut = 0; cut < whole.size() - 8; cut += qMax<qsizetype>(1, whole.size() / 97)) {
        const QString part = fFiles.Write(QStringLiteral("cut.ztm"), whole.left(cut));
        EXPECT_EQ(gTheme->Import(part), -1) << cut;
        EXPECT_TRUE(ThemesEqual(*gTheme, before)) << cut;
    }
    EXPECT_FALSE(closer.seen.empty());
}

TEST_F(OptionsCharSetFile, OnlySimpleCustomSetsAreExportedAsSixteenLinesOfSixteen)
{
    OpenSets();
    D().ListCharSets->setCurrentRow(IndexOf(1));
    {
        FileAnswers answers({fFiles.Path(QStringLiteral("ansi.csv"))});
        BoxCloser closer(Press(QStringLiteral("&OK")));
        D().ButtonExport->click();
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: This character set cannot be exported. Currently "
                                                      "only simple character sets can be exported."));
        EXPECT_TRUE(answers.requests.empty());
    }
    RCharSet* custom = AddCustom();
    ASSERT_NE(custom, nullptr);
    custom->AllocateTable();
    custom->SetTableItem(0x41, 0x263A);
    const QString file = fFiles.Path(QStringLiteral("mine.csv"));
    FileAnswers answers({file});
    D().ButtonExport->click();
    ASSERT_EQ(answers.requests.size(), 1u);
    EXPECT_EQ(answers.requests[0].caption, QStringLiteral("Export Character Set"));
    EXPECT_EQ(QFileInfo(answers.requests[0].dir).fileName(), QString(custom->fName).remove(u'&') + ".csv");
    const QByteArray text = ReadAll(file);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 17);
    EXPECT_TRUE(lines[16].isEmpty());
    const QRegularExpression entry(QStringLiteral("^(0x[0-9A-F]{4,},){16}\r$"));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(entry.match(QString::fromLatin1(lines[i])).hasMatch()) << lines[i].toStdString();
    EXPECT_TRUE(lines[4].mid(7, 7) == "0x263A,") << lines[4].toStdString();
}

TEST_F(OptionsCharSetFile, ImportFillsACustomSetAndLeavesBuiltInOnesAlone)
{
    OpenSets();
    const QString file = fFiles.Write(QStringLiteral("t.txt"), "0x0041\tU+263A, 66\r\n0xZZ -5 0x110000 0x42,");
    const RCharSet* ansi = Set(IndexOf(1));
    ASSERT_FALSE(ansi->HasTable());
    D().ListCharSets->setCurrentRow(IndexOf(1));
    const int count = D().fCharSets.GetCount();
    {
        FileAnswers answers({file});
        D().ButtonImport->click();
        EXPECT_EQ(answers.requests.at(0).caption, QStringLiteral("Import Character Set"));
    }
    ASSERT_EQ(D().fCharSets.GetCount(), count + 1);
    EXPECT_FALSE(Set(IndexOf(1))->HasTable());
    RCharSet* added = D().fSelectedCharSet;
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, ansi);
    EXPECT_EQ(added->fGroup, 2);
    // What parses fills the table in order; what does not is left out.
    EXPECT_EQ(added->GetTableItem(0), 0x41);
    EXPECT_EQ(added->GetTableItem(1), 0x263A);
    EXPECT_EQ(added->GetTableItem(2), 66);
    EXPECT_EQ(added->GetTableItem(3), 0x42);
    EXPECT_EQ(added->GetTableItem(4), -1);

    // A custom set selected: read into it, 300 values fill the 256 entries.
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += "0x" + QByteArray::number(0x100 + i, 16) + ",";
    const QString big = fFiles.Write(QStringLiteral("big.csv"), many);
    FileAnswers answers({big});
    D().ButtonImport->click();
    EXPECT_EQ(D().fCharSets.GetCount(), count + 1);
    EXPECT_EQ(D().fSelectedCharSet, added);
    EXPECT_EQ(added->GetTableItem(0), 0x100);
    EXPECT_EQ(added->GetTableItem(255), 0x1FF);
}

TEST_F(OptionsCharSetFile, AFileWithoutAValueIsReportedAndChangesNothing)
{
    OpenSets();
    RCharSet* custom = AddCustom();
    custom->AllocateTable();
    custom->SetTableItem(7, 0x2022);
    const int count = D().fCharSets.GetCount();
    const QString png = fFiles.Write(QStringLiteral("p.png"), QByteArray(kPng, sizeof kPng - 1));
    const QString empty = fFiles.Write(QStringLiteral("e.csv"), QByteArray());
    const QString missing = fFiles.Path(QStringLiteral("none.csv"));
    for (const QString& name : {png, empty, missing}) {
        for (const int id : {custom->fID, 1}) {
            SCOPED_TRACE((name + " " + QString::number(id)).toStdString());
            D().ListCharSets->setCurrentRow(IndexOf(id));
            FileAnswers answers({name});
            BoxCloser closer(Press(QStringLiteral("&OK")));
            D().ButtonImport->click();
            ASSERT_EQ(closer.seen.size(), 1u);
            EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Could not import file '") + name + "'.");
            EXPECT_EQ(D().fCharSets.GetCount(), count);
            EXPECT_EQ(custom->GetTableItem(7), 0x2022);
        }
    }
}
