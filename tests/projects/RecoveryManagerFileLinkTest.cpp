// What an open file reads of its recovery entry, and what its destruction tells the manager.

#include "RecoveryFixture.h"

namespace {

using RecoveryManagerFileLink = RecoveryFixture;

TEST_F(RecoveryManagerFileLink, TheFileReadsItsEntryAndLetsGoOfItWhenDestroyed)
{
    RFile* file = OpenBytes(QStringLiteral("link.bin"), RandomBytes(100, 3));
    EXPECT_FALSE(file->HasRecovery());
    EXPECT_EQ(RRecoveryManager::kStateNone, file->GetRecoveryState());
    file->ChangeBytes(0, 1, U(QByteArrayLiteral("x")), -1, 1);
    RRecoveryEntry* entry = Entry(file);
    // An entry alone is no recovery data.
    EXPECT_FALSE(file->HasRecovery());
    ASSERT_EQ(0, fManager->KeepChangesForLater(file));
    EXPECT_TRUE(file->HasRecovery());
    EXPECT_EQ(RRecoveryManager::kStateKept, file->GetRecoveryState());

    const QString name = file->GetFilenameWithUID();
    CloseFile(file);
    ASSERT_EQ(entry, fManager->FindEntry(name));
    EXPECT_EQ(nullptr, entry->fFile);
    EXPECT_EQ(RRecoveryManager::kKindKept, entry->fKind);
}

} // namespace
