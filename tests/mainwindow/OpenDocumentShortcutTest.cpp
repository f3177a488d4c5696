#include "OpenWindowFixture.h"
#include "RConfig.h"

#include <QDir>
#include <QtEndian>
#include <ostream>
#include <random>

namespace {

void PutU32(QByteArray& bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

// A shortcut whose link information holds the target as an 8-bit local base path.
QByteArray Shortcut(const QByteArray& target)
{
    QByteArray bytes;
    PutU32(bytes, 0x4C);
    bytes.append("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    PutU32(bytes, 0x02); // link information present
    bytes.append(76 - bytes.size(), '\0');
    QByteArray info;
    const quint32 baseAt = 28;
    const quint32 suffixAt = baseAt + quint32(target.size()) + 1;
    for (quint32 value : {quint32(0), quint32(28), quint32(1), quint32(0), baseAt, quint32(0), suffixAt})
        PutU32(info, value);
    info += target + '\0' + '\0';
    qToLittleEndian(quint32(info.size()), info.data());
    return bytes + info;
}

} // namespace

// How a ".lnk" name opens: the shortcut choice and the caller's link mode decide between its target, the file
// itself and a question.
struct ShortcutCase
{
    const char* label;
    const char* linkName;
    int choice;
    int linkMode;
    int answer;
    bool tick;
    int result;       // -90 cancelled, else >= 0 expected
    bool opensTarget; // else the .lnk itself (when opened)
    int storedChoice;
    int questions;

    friend void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.label; }
};

class OpenDocumentShortcut : public OpenWindowFixture, public ::testing::WithParamInterface<ShortcutCase>
{
};

TEST_P(OpenDocumentShortcut, FollowsOrOpensTheLinkItself)
{
    const ShortcutCase& c = GetParam();
    const QString target = fDir.Write(QStringLiteral("target.bin"), QByteArray(40, 't'));
    const QString link = fDir.Write(QString::fromLatin1(c.linkName), Shortcut(QFile::encodeName(target)));
    gConfig->fLinkFiles = c.choice;
    fAnswer = c.answer;
    fTickCheck = c.tick;

    TFormEdit* window = nullptr;
    const int result = fWindow->MainDocumentOpen()->OpenFile(true, link, nullptr, false, 0, true, true, nullptr, -1, -1,
                                                             -1, -1, 1, c.linkMode, &window);
    EXPECT_EQ(int(fQuestions.size()), c.questions);
    EXPECT_EQ(gConfig->fLinkFiles, c.storedChoice);
    if (c.result == -90) {
        EXPECT_EQ(result, -90);
        EXPECT_TRUE(gEditList.isEmpty());
        return;
    }
    EXPECT_GE(result, 0);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetFile()->GetName(), c.opensTarget ? target : link);
    // The recent files keep what was asked for.
    EXPECT_EQ(RecentTop(), link);
}

INSTANTIATE_TEST_SUITE_P(
    , OpenDocumentShortcut,
    ::testing::Values(
        // The extension is compared exactly: a capitalised one is a plain file.
        ShortcutCase{"CapitalExtension", "x.LNK", 1, -1, 0, false, 0, false, 1, 0},
        ShortcutCase{"ChoiceTarget", "x.lnk", 1, -1, 0, false, 0, true, 1, 0},
        ShortcutCase{"ChoiceLink", "x.lnk", 2, -1, 0, false, 0, false, 2, 0},
        ShortcutCase{"NeverFollow", "x.lnk", 1, 0, 0, false, 0, false, 1, 0},
        ShortcutCase{"AlwaysFollow", "x.lnk", 2, 1, 0, false, 0, true, 2, 0},
        ShortcutCase{"AskedTargetTicked", "x.lnk", 0, -1, QMessageBox::AcceptRole, true, 0, true, 1, 1},
        ShortcutCase{"AskedLinkTicked", "x.lnk", 0, -1, QMessageBox::NoRole, true, 0, false, 2, 1},
        ShortcutCase{"AskedLinkOnce", "x.lnk", 0, -1, QMessageBox::NoRole, false, 0, false, 0, 1},
        ShortcutCase{"AskedCancelled", "x.lnk", 0, -1, QMessageBox::RejectRole, true, -90, false, 0, 1}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.label); });

TEST_F(OpenDocumentShortcut, TargetFolderShowsTheOpenDialogThere)
{
    const QString folder = fDir.Path(QStringLiteral("inside"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = fDir.Write(QStringLiteral("f.lnk"), Shortcut(QFile::encodeName(folder)));
    gConfig->fLinkFiles = 1;
    EXPECT_EQ(fWindow->MainDocumentOpen()->OpenFile(true, link), -1);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].caption, QStringLiteral("Open File"));
    EXPECT_EQ(fDialogs[0].dir, folder);
    EXPECT_TRUE(gEditList.isEmpty());
}

TEST_F(OpenDocumentShortcut, UnreadableTargetWarnsAndOpensTheLink)
{
    // The right header, then nothing the target could come from.
    QByteArray bytes = Shortcut("/nowhere");
    bytes.truncate(80);
    const QString link = fDir.Write(QStringLiteral("x.lnk"), bytes);
    gConfig->fLinkFiles = 1;
    TFormEdit* window = nullptr;
    EXPECT_GE(fWindow->MainDocumentOpen()->OpenFile(true, link, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetFile()->GetName(), link);
    // The open's own message follows the warning; following alone leaves the warning showing.
    QString target;
    QString name = link;
    EXPECT_EQ(fWindow->MainDocumentOpen()->DereferenceLnkFile(1, name, target), 1);
    EXPECT_EQ(name, link);
    EXPECT_EQ(Status(), QStringLiteral("Target could not be extracted from 'x.lnk'."));
}

TEST_F(OpenDocumentShortcut, CutAndMutatedShortcutsNeverCrashTheReader)
{
    const QString target = fDir.Write(QStringLiteral("t.bin"), QByteArray(3, 't'));
    const QByteArray valid = Shortcut(QFile::encodeName(target));
    std::vector<QByteArray> inputs;
    for (int size = 0; size <= valid.size(); ++size)
        inputs.push_back(valid.left(size));
    std::mt19937 random(42);
    for (int i = 0; i < 200; ++i) {
        QByteArray mutated = valid;
        for (int n = 0; n < 3; ++n)
            mutated[int(random() % quint32(mutated.size() - 8)) + 8] = char(random());
        inputs.push_back(mutated);
    }
    const QString link = fDir.Path(QStringLiteral("m.lnk"));
    for (const QByteArray& bytes : inputs) {
        QFile file(link);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QString name = link;
        QString second;
        const int result = fWindow->MainDocumentOpen()->DereferenceLnkFile(1, name, second);
        // Too short for the header: not a shortcut; else followed, to a target or back to itself.
        EXPECT_EQ(result, bytes.size() >= 8 ? 1 : 0) << bytes.size();
        if (result == 1) {
            EXPECT_FALSE(name.isEmpty());
        }
    }
    // The whole link still leads to its target.
    QString name = link;
    QString second;
    QFile file(link);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(valid);
    file.close();
    EXPECT_EQ(fWindow->MainDocumentOpen()->DereferenceLnkFile(1, name, second), 1);
    EXPECT_EQ(name, target);
}
