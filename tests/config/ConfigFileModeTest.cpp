// The configuration holds the find and replace histories and the recent files, the bookmark file the names of the
// files bookmarked in: every write of them, and every copy the configuration keeps of itself, is the user's alone,
// also where an older release left a file readable by all.

#include "ConfigFixture.h"

#include <QFileInfo>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

unsigned Mode(const QString& name)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(name).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}

} // namespace

class ConfigFileMode : public ConfigFixture
{
public:
    QString BookmarkName() const { return folder() + QStringLiteral("Bookmark170.zbk"); }
    std::unique_ptr<TestConfig> Fresh() const { return MakeConfig(); }

protected:
    // A file as an older release left it: readable by everyone.
    static void OpenToAll(const QString& name) { ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0644), 0); }
};

TEST_F(ConfigFileMode, EveryFileWithHistoriesOrRecentFilesIsWrittenForTheUserAlone)
{
    struct Case
    {
        const char* name;
        // Writes the file and returns its name.
        std::function<QString(ConfigFileMode&, TestConfig&)> write;
    };
    const Case cases[] = {
        {"a first configuration",
         [](ConfigFileMode&, TestConfig& config) {
             config.fFindHistory.Add(QStringLiteral("secret"));
             config.Write();
             return config.fConfigFilename;
         }},
        {"a configuration replacing one readable by all",
         [](ConfigFileMode&, TestConfig& config) {
             config.Write();
             OpenToAll(config.fConfigFilename);
             config.fReplaceHistory.Add(QStringLiteral("password"));
             config.Write();
             return config.fConfigFilename;
         }},
        {"the copy an older release's file leaves",
         [](ConfigFileMode& test, TestConfig& config) {
             config.CreateDefaults();
             // An older file holds only the new-file types it reads back.
             RConfig::ClearNewFileOptions(config.fNewFileOptions);
             EXPECT_TRUE(config.WriteFixture(16012));
             OpenToAll(config.fConfigFilename);
             EXPECT_TRUE(test.Fresh()->ReadBack());
             return config.fConfigFilename + QStringLiteral(".v16012");
         }},
        {"the copy a corrupt file leaves",
         [](ConfigFileMode& test, TestConfig& config) {
             config.fRecentFiles.Add(QStringLiteral("/home/me/private.bin"));
             config.Write();
             QFile file(config.fConfigFilename);
             EXPECT_TRUE(file.resize(file.size() / 2));
             OpenToAll(config.fConfigFilename);
             auto read = test.Fresh();
             EXPECT_FALSE(read->ReadBack());
             read->Write();
             return config.fConfigFilename + QStringLiteral(".corrupt");
         }},
        {"the bookmark file",
         [](ConfigFileMode& test, TestConfig& config) {
             config.fBookmarkFilename = test.BookmarkName();
             EXPECT_TRUE(config.WriteBookmarks());
             return config.fBookmarkFilename;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(name());
        QFile::remove(name() + QStringLiteral(".corrupt"));
        auto config = MakeConfig();
        gSuppressErrors = true;
        const QString written = c.write(*this, *config);
        gSuppressErrors = false;
        ASSERT_TRUE(QFileInfo::exists(written)) << written.toStdString();
        EXPECT_EQ(Mode(written), 0600u) << written.toStdString();
    }
}
