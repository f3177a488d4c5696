// Find in Files and Replace in Files over the open project in the main window: a project opened by Project > Open
// with two files and a live folder of three more, searched through the find bar's "Current Project"; a file that
// appears in the live folder afterwards, a replacement, files gone or unreadable since the project was saved, and
// the project closed again.

#include "FindProjectFixture.h"

#include <sys/stat.h>

namespace {

using FindInFilesProject = FindProjectFixture;

TEST_F(FindInFilesProject, FindsInTheProjectsFilesAndItsLiveFolderAsOnDiskNow)
{
    CloseBoxes();
    OpenProjectByMenu();
    ASSERT_FALSE(HasFatalFailure());
    const std::shared_ptr<RFindProjectProvider> provider = R_GetFindProjectProvider();
    ASSERT_TRUE(provider) << "opening a project installs a provider over it";
    EXPECT_EQ(provider->IsProjectOpen(), 1);

    Run(false);
    ASSERT_FALSE(HasFatalFailure());
    const FileHits expected = {{"one.txt", 2}, {"two.txt", 1}, {"live/a.txt", 1}, {"live/sub/c.txt", 3}};
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(Status(), QStringLiteral("Found 7 occurrences of 'Needle' in 4 files (searched 5 files)."))
        << Status().toStdString();

    // A file that arrives in the live folder is searched by the next run, without a refresh of the project.
    fDir.Write(QStringLiteral("live/sub/new.txt"), "Needle\nNeedle\n");
    Run(false);
    ASSERT_FALSE(HasFatalFailure());
    FileHits more = expected;
    more["live/sub/new.txt"] = 2;
    EXPECT_EQ(Listed(), more);

    // Replace in Files changes those files and no other; the panel names each replacement.
    Run(true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Listed(), more);
    EXPECT_EQ(Bytes("one.txt"), QByteArray("Thread\nhay\nThread\n"));
    EXPECT_EQ(Bytes("two.txt"), QByteArray("Thread\n"));
    EXPECT_EQ(Bytes("live/a.txt"), QByteArray("hay\nThread\n"));
    EXPECT_EQ(Bytes("live/b.txt"), QByteArray("only hay\n"));
    EXPECT_EQ(Bytes("live/sub/c.txt"), QByteArray("Thread\nThread\nThread\n"));
    EXPECT_EQ(Bytes("live/sub/new.txt"), QByteArray("Thread\nThread\n"));
    EXPECT_EQ(Bytes("live/d.bin"), QByteArray("Needle\n"));
    EXPECT_TRUE(FilesList()->GetFindViewCaption(0, 1).startsWith(QLatin1String("Replaced ")))
        << FilesList()->GetFindViewCaption(0, 1).toStdString();
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('|')).toStdString();

    // Closing the project puts a provider over none in its place.
    fWindow->ActionProjectClose->trigger();
    ASSERT_FALSE(gProject);
    const std::shared_ptr<RFindProjectProvider> closed = R_GetFindProjectProvider();
    ASSERT_TRUE(closed);
    EXPECT_NE(closed, provider);
    EXPECT_EQ(closed->IsProjectOpen(), 0);
    EXPECT_EQ(provider->IsProjectOpen(), 0) << "the old provider lets go of the closed project";
    Run(false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: No project is open for searching.")})
        << BoxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Listed().empty());
}

TEST_F(FindInFilesProject, FilesGoneOrUnreadableAreListedOnceAndTheRestSearched)
{
    CloseBoxes();
    OpenProjectByMenu();
    ASSERT_FALSE(HasFatalFailure());
    // Since the project was saved: one file deleted, the other replaced by something no one can read as a file.
    ASSERT_TRUE(QFile::remove(fDir.Path(QStringLiteral("one.txt"))));
    const QString two = fDir.Path(QStringLiteral("two.txt"));
    ASSERT_TRUE(QFile::remove(two));
    ASSERT_EQ(::mkfifo(QFile::encodeName(two).constData(), 0600), 0);

    Run(false);
    ASSERT_FALSE(HasFatalFailure());
    FileHits unsearched;
    const FileHits expected = {{"live/a.txt", 1}, {"live/sub/c.txt", 3}};
    EXPECT_EQ(Listed(&unsearched), expected);
    const FileHits reasons = {{"one.txt", RFindRecord::kNotFound}, {"two.txt", RFindRecord::kUnreadable}};
    EXPECT_EQ(unsearched, reasons) << "each listed once, with its reason";
    EXPECT_TRUE(Status().endsWith(QLatin1String(" Could not search 2 files."))) << Status().toStdString();
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fQuestions.empty());
    // The panel's row for the missing file says why.
    bool named = false;
    for (int row = 0; row < FilesList()->GetNumFindViews(); ++row)
        named = named || FilesList()->GetFindViewCaption(row, 1).endsWith(QLatin1String("': file not found."));
    EXPECT_TRUE(named);

    // With every file of the project gone, the run still says which.
    ASSERT_TRUE(QDir(fDir.Path(QStringLiteral("live"))).removeRecursively());
    ASSERT_TRUE(QFile::remove(two));
    Run(false);
    ASSERT_FALSE(HasFatalFailure());
    unsearched.clear();
    EXPECT_TRUE(Listed(&unsearched).empty());
    EXPECT_EQ(unsearched, (FileHits{{"one.txt", RFindRecord::kNotFound}, {"two.txt", RFindRecord::kNotFound}}));
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("No occurrences of 'Needle' found.")})
        << BoxTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
