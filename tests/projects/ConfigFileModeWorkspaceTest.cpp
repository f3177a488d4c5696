// A workspace file lists the files the user had open: written, and written again over one an older release left
// readable by all, it is the user's alone, as the configuration is.

#include "RWorkspace.h"
#include "TestFiles.h"

#include <QFile>
#include <QRect>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

unsigned Mode(const QString& name)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(name).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}

} // namespace

TEST(ConfigFileModeWorkspace, TheWorkspaceFileIsTheUsersAloneAlsoOverAFileReadableByAll)
{
    TestDir dir;
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(), true);
    workspace.AddTabGroup(0, 100);
    workspace.AddFile(0, QStringLiteral("/home/me/private.bin"), 0, 0, 0, 0, 0, 0, 0, 0, -1.0, -1.0, 0, {}, {}, {}, {},
                      {});
    const QString name = dir.Path(QStringLiteral("w.zwk"));
    workspace.SetWorkspaceFilename(name);
    ASSERT_EQ(workspace.WriteXML(), 0);
    EXPECT_EQ(Mode(name), 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0644), 0);
    ASSERT_EQ(workspace.WriteXML(), 0);
    EXPECT_EQ(Mode(name), 0600u);
}
