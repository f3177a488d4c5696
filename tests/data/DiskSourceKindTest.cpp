#include "DataEngineFixture.h"
#include "MessagesTestSupport.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <sys/stat.h>

// Only regular files open as disk sources: anything else is refused at once, without blocking, and the open
// error says why in one more line (none for a file that does not exist).
class DiskSourceKind;

struct SourceKindCase
{
    const char* label;
    std::function<QString(DiskSourceKind&)> make; // empty name: not available here
    QString reason;

    friend void PrintTo(const SourceKindCase& c, std::ostream* os) { *os << c.label; }
};

class DiskSourceKind : public EngineFixture, public ::testing::WithParamInterface<SourceKindCase>
{
public:
    TestDir& Dir() { return fDir; }
    TestIO& IO() { return fIO; }
};

TEST_P(DiskSourceKind, RefusedWithItsReason)
{
    const SourceKindCase& c = GetParam();
    const QString path = c.make(*this);
    if (path.isEmpty())
        GTEST_SKIP() << "fixture not available here";
    gSuppressErrors = false;
    auto* file = static_cast<RFileUnix*>(OpenFile(path, -1));
    EXPECT_FALSE(file->HasValidHandle());

    BoxCloser closer;
    file->DisplayOpenError(-1);
    ASSERT_EQ(1u, closer.seen.size());
    QString expected =
        QStringLiteral("Error: A problem occurred loading file '%1'.\nThe file could not be opened.").arg(path);
    if (!c.reason.isEmpty())
        expected += QLatin1Char('\n') + c.reason;
    EXPECT_EQ(expected, closer.seen[0].text);

    // A later open of a regular file by the same object carries no old reason.
    const QString plain = Dir().Write(QStringLiteral("plain.bin"), "abc");
    EXPECT_EQ(0, file->Open(plain, 0));
    EXPECT_TRUE(file->HasValidHandle());
    EXPECT_EQ(3, file->GetSize());
}

INSTANTIATE_TEST_SUITE_P(
    , DiskSourceKind,
    ::testing::Values(
        SourceKindCase{"Missing", [](DiskSourceKind&) { return QDir::tempPath() + QStringLiteral("/zyq-none/x.bin"); },
                       QString()},
        SourceKindCase{"Folder",
                       [](DiskSourceKind& f) {
                           const QString path = f.Dir().Path(QStringLiteral("sub"));
                           QDir().mkpath(path);
                           return path;
                       },
                       QStringLiteral("It is a folder.")},
        SourceKindCase{"Fifo",
                       [](DiskSourceKind& f) {
                           const QString path = f.Dir().Path(QStringLiteral("pipe"));
                           return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
                       },
                       QStringLiteral("It is a device. Open drives with -drive: or Open Drive.")},
        SourceKindCase{"CharacterDevice", [](DiskSourceKind&) { return QStringLiteral("/dev/null"); },
                       QStringLiteral("It is a device. Open drives with -drive: or Open Drive.")},
        SourceKindCase{"Unreadable",
                       [](DiskSourceKind& kind) {
                           const QString path = kind.Dir().Write(QStringLiteral("secret.bin"), "s");
                           kind.IO().denyRead = QFile::encodeName(path);
                           return path;
                       },
                       QString::fromLocal8Bit(std::strerror(EACCES))}),
    [](const ::testing::TestParamInfo<SourceKindCase>& info) { return std::string(info.param.label); });
