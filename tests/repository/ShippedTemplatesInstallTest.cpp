// The built-in templates and scripts as the configuration installs them from the shipped catalogue: a fresh
// configuration gets all thirteen with the bytes their records' SHA-1 names and a comment header that agrees with
// the record; an older configuration gets the missing ones and keeps its own entries; installing again adds none.

#include "RScript.h"
#include "RTemplate.h"
#include "RepositoryFixture.h"
#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <ostream>

namespace shippedinstall {

const QStringList kTemplates = {"BMP.bt", "WAV.bt", "ZIP.bt", "Zyq.bt", "CPP.bt", "PHP.bt", "XML.bt", "HTML.bt"};
const QStringList kScripts = {"Randomize.zsc", "IsASCII.zsc", "MultiplePaste.zsc", "SplitFile.zsc", "JoinFile.zsc"};

// The key lines of a comment header: "//", the key right-aligned, ":" and the value.
QMap<QString, QString> HeaderKeys(const QByteArray& source)
{
    static const QRegularExpression keyLine(QStringLiteral(R"(^// *([A-Za-z][A-Za-z ]*[A-Za-z]): (.*)$)"));
    QMap<QString, QString> keys;
    for (const QByteArray& raw : source.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (!line.startsWith(QLatin1String("//")))
            break;
        const QRegularExpressionMatch m = keyLine.match(line);
        if (m.hasMatch() && !keys.contains(m.captured(1)))
            keys.insert(m.captured(1), m.captured(2).trimmed());
    }
    return keys;
}

class ShippedTemplatesInstall : public RepositoryFixture
{
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        // The program's data folder of this build: bin/Data beside tests/.
        const QString data = QCoreApplication::applicationDirPath() + "/../../bin/Data";
        for (const char* name : {"ZyqRepository.xml", "ZyqRepository.zip"})
            ASSERT_TRUE(QFile::copy(data + "/" + name, Path("data/") + name)) << name;
        fRepository->Read();
        RConfig::fInstallBuiltinFile = [this](int type, const QString& name, RList* list, QStringList* changes,
                                              int update) {
            return fRepository->InstallBuiltinFile(type, name, list, changes, update);
        };
    }
    void TearDown() override
    {
        RConfig::fInstallBuiltinFile = nullptr;
        RepositoryFixture::TearDown();
    }

    QStringList TemplateNames() const
    {
        QStringList names;
        for (int i = 0; i < fConfig->fTemplates.GetCount(); ++i)
            names << static_cast<RTemplate*>(fConfig->fTemplates.Get(i))->fName;
        return names;
    }
    QStringList ScriptNames() const
    {
        QStringList names;
        for (int i = 0; i < fConfig->fScripts.GetCount(); ++i)
            names << static_cast<RScript*>(fConfig->fScripts.Get(i))->name;
        return names;
    }
    static QStringList Stems(const QStringList& files)
    {
        QStringList stems;
        for (const QString& file : files)
            stems << file.left(file.lastIndexOf(QLatin1Char('.')));
        return stems;
    }
};

} // namespace shippedinstall

using namespace shippedinstall;

TEST_F(ShippedTemplatesInstall, AFreshConfigurationGetsEveryFileWithCheckedBytesAndItsHeader)
{
    fConfig->fPendingBuiltins = RConfig::kFreshTemplates | RConfig::kFreshScripts;
    fConfig->InstallPendingBuiltins();
    EXPECT_EQ(fConfig->fPendingBuiltins, 0);
    QStringList templates = TemplateNames();
    QStringList scripts = ScriptNames();
    templates.sort();
    scripts.sort();
    QStringList wantedTemplates = Stems(kTemplates);
    QStringList wantedScripts = Stems(kScripts);
    wantedTemplates.sort();
    wantedScripts.sort();
    EXPECT_EQ(templates, wantedTemplates);
    EXPECT_EQ(scripts, wantedScripts);
    EXPECT_TRUE(fBoxes.texts.isEmpty()) << fBoxes.texts.join('\n').toStdString();

    for (const QString& name : kTemplates + kScripts) {
        SCOPED_TRACE(name.toStdString());
        const bool isTemplate = name.endsWith(QLatin1String(".bt"));
        const QByteArray bytes =
            ReadAll(Path(isTemplate ? QStringLiteral("templates/") : QStringLiteral("scripts/")) + name);
        EXPECT_EQ(bytes, shipped::NewestSource(name));
        const RChangeRecord* record = fRepository->FindChangeRecord(isTemplate ? 0 : 1, name, QString(), 0, 1, 1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->hash, Sha1(bytes)) << "the catalogue's SHA-1 is the shipped file's";
        EXPECT_TRUE(record->flags & RChangeRecord::kInstalled);

        const QMap<QString, QString> keys = HeaderKeys(bytes);
        EXPECT_EQ(keys.value("File"), name);
        EXPECT_EQ(keys.value("Version"), record->version);
        EXPECT_EQ(keys.value("Category"), record->category);
        EXPECT_FALSE(keys.value("Authors").isEmpty());
        EXPECT_FALSE(keys.value("Purpose").isEmpty());
        EXPECT_EQ(keys.value("File Mask"), record->filemask);
        EXPECT_EQ(keys.value("ID Bytes"), record->idbytes);
    }
}

// The reader asks for the built-in files for a configuration of version 82 or below, and for the templates again for
// one of 14016 or below: the user's entries stay where they are and nothing is listed twice.
TEST_F(ShippedTemplatesInstall, AnOlderConfigurationGainsTheMissingFilesAndKeepsItsOwn)
{
    auto* mine = new RTemplate;
    mine->fName = QStringLiteral("Mine");
    mine->fFilename = Path(QStringLiteral("mine.bt"));
    mine->fFileMask = QStringLiteral("*.mine");
    fConfig->fTemplates.Add(mine);
    auto* tool = new RScript;
    tool->name = QStringLiteral("Tool");
    fConfig->fScripts.Add(tool);

    fConfig->fPendingBuiltins = RConfig::kAddTemplates | RConfig::kAddScripts;
    fConfig->InstallPendingBuiltins();
    fConfig->fPendingBuiltins = RConfig::kAddTemplates;
    fConfig->InstallPendingBuiltins();

    QStringList templates = TemplateNames();
    QStringList scripts = ScriptNames();
    EXPECT_TRUE(templates.contains("Mine"));
    EXPECT_EQ(mine->fFileMask, "*.mine");
    EXPECT_TRUE(scripts.contains("Tool"));
    EXPECT_EQ(templates.size(), kTemplates.size() + 1) << templates.join(',').toStdString();
    EXPECT_EQ(scripts.size(), kScripts.size() + 1) << scripts.join(',').toStdString();
    for (const QString& stem : Stems(kTemplates))
        EXPECT_EQ(templates.count(stem), 1) << stem.toStdString();
    for (const QString& stem : Stems(kScripts))
        EXPECT_EQ(scripts.count(stem), 1) << stem.toStdString();
}

// A working database that holds other records under the shipped ids and names (ZIP.bt as id 1, BMP.bt as id 5, each
// served by the server): the built-in files are still the shipped ones, taken from the program's archive.
TEST_F(ShippedTemplatesInstall, TheShippedVersionWinsOverAnotherRecordOfTheSameName)
{
    QByteArray working;
    for (int id = 1; id <= 17; ++id) {
        const QString name = id == 1   ? QStringLiteral("ZIP.bt")
                             : id == 5 ? QStringLiteral("BMP.bt")
                                       : QStringLiteral("Other%1.bt").arg(id);
        working += Published(id, name, QStringLiteral("1.0"), "// not the shipped " + name.toUtf8() + "\n");
    }
    WriteWorking(working);
    fRepository->Read();
    fConfig->fPendingBuiltins = RConfig::kFreshTemplates;
    const QStringList errors = fRepository->CollectErrors([this] { fConfig->InstallPendingBuiltins(); });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(fBoxes.texts.isEmpty()) << fBoxes.texts.join('\n').toStdString();
    EXPECT_TRUE(fServer.Log().isEmpty());
    for (const QString& name : kTemplates)
        EXPECT_EQ(ReadAll(Installed(name)), shipped::NewestSource(name)) << name.toStdString();
}

// Without the archive and a server that has nothing: every install fails, and its message is collected instead of
// shown.
TEST_F(ShippedTemplatesInstall, FailuresAreCollectedInsteadOfShown)
{
    ASSERT_TRUE(QFile::remove(Path("data/ZyqRepository.zip")));
    fRepository->Read();
    fConfig->fPendingBuiltins = RConfig::kFreshScripts;
    const QStringList errors = fRepository->CollectErrors([this] { fConfig->InstallPendingBuiltins(); });
    EXPECT_TRUE(fBoxes.texts.isEmpty()) << fBoxes.texts.join('\n').toStdString();
    EXPECT_EQ(errors.size(), kScripts.size()) << errors.join('\n').toStdString();
    EXPECT_FALSE(errors.contains(QString()));
    EXPECT_EQ(fConfig->fScripts.GetCount(), 0);
    // Outside the collection a failure is shown again.
    fConfig->fPendingBuiltins = RConfig::kFreshScripts;
    fConfig->InstallPendingBuiltins();
    EXPECT_EQ(fBoxes.texts.size(), kScripts.size());
}

namespace shippedinstall {

enum class Copy
{
    Edited,  // the user changed the installed file
    Missing, // the user deleted it
    Older,   // it is still an earlier version the program shipped
};

struct KeptCase
{
    const char* label;
    bool reset; // Reset All Options (the lists made anew); else an upgrade adding what is missing
    const char* name;
    Copy copy;

    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.label; }
};

class ShippedFilesKept : public ShippedTemplatesInstall, public ::testing::WithParamInterface<KeptCase>
{
};

TEST_P(ShippedFilesKept, OnlyACopyOfWhatShippedIsReplaced)
{
    const KeptCase& c = GetParam();
    fConfig->fPendingBuiltins = RConfig::kFreshTemplates | RConfig::kFreshScripts;
    fConfig->InstallPendingBuiltins();
    const QString name = QString::fromLatin1(c.name);
    const bool isTemplate = name.endsWith(QLatin1String(".bt"));
    const QString path = Path(isTemplate ? QStringLiteral("templates/") : QStringLiteral("scripts/")) + name;
    const QByteArray newest = shipped::NewestSource(name);
    ASSERT_EQ(ReadAll(path), newest);

    QByteArray before;
    if (c.copy == Copy::Edited) {
        before = newest + "\n// my own notes\n";
        ASSERT_TRUE(WriteAll(path, before));
    } else if (c.copy == Copy::Missing) {
        ASSERT_TRUE(QFile::remove(path));
    } else {
        QFile older(shipped::NewestPath(name).replace(QStringLiteral(".v2.4."), QStringLiteral(".v2.3.")));
        ASSERT_TRUE(older.open(QIODevice::ReadOnly)) << older.fileName().toStdString();
        before = older.readAll();
        ASSERT_NE(before, newest);
        ASSERT_TRUE(WriteAll(path, before));
    }

    if (c.reset) {
        fConfig->CreateDefaultTemplates(fConfig->fTemplates, 1, 0);
        fConfig->CreateDefaultScripts(fConfig->fScripts, 1, 0);
    } else {
        fConfig->CreateDefaultTemplates(fConfig->fTemplates, 0, 1);
        fConfig->CreateDefaultScripts(fConfig->fScripts, 0, 1);
    }

    EXPECT_EQ(ReadAll(path), c.copy == Copy::Edited ? before : newest);
    EXPECT_TRUE(fBoxes.texts.isEmpty()) << fBoxes.texts.join('\n').toStdString();
    // The entry is there either way, naming the file in the folder.
    const QStringList names = isTemplate ? TemplateNames() : ScriptNames();
    EXPECT_EQ(names.count(name.left(name.lastIndexOf(QLatin1Char('.')))), 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedFilesKept, ShippedFilesKept,
                         ::testing::Values(KeptCase{"ResetKeepsAnEditedTemplateThatUpdates", true, "BMP.bt",
                                                    Copy::Edited},
                                           KeptCase{"ResetKeepsAnEditedTemplate", true, "CPP.bt", Copy::Edited},
                                           KeptCase{"ResetKeepsAnEditedScript", true, "Randomize.zsc", Copy::Edited},
                                           KeptCase{"ResetInstallsAMissingTemplate", true, "ZIP.bt", Copy::Missing},
                                           KeptCase{"ResetInstallsAMissingScript", true, "JoinFile.zsc", Copy::Missing},
                                           KeptCase{"ResetUpdatesAnOlderShippedCopy", true, "BMP.bt", Copy::Older},
                                           KeptCase{"UpgradeKeepsAnEditedTemplate", false, "WAV.bt", Copy::Edited},
                                           KeptCase{"UpgradeInstallsAMissingTemplate", false, "Zyq.bt", Copy::Missing},
                                           KeptCase{"UpgradeUpdatesAnOlderShippedCopy", false, "BMP.bt", Copy::Older}),
                         [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.label); });

} // namespace shippedinstall
