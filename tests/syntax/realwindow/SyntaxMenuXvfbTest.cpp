// The syntax menus of the built program under a virtual X server with a fresh configuration folder: View > Syntax
// > All Syntaxes chosen by keys, then what the program wrote to its configuration file on exit and after a restart.

#include "ProgramUnderX.h"
#include "RealWindow.h"

#include <QDirIterator>
#include <QtEndian>

namespace {

using namespace realwindow;

// One syntax record as the configuration file holds it: the name, then visible, id and customized, six strings
// (library, definition, masks, identifying expression, injection name, profile), keep-on-top and the rank.
struct StoredSyntax
{
    int id = -1;
    int rank = -1;
    QString masks;
};

class RecordReader
{
public:
    RecordReader(const QByteArray& bytes, qsizetype at) : fBytes(bytes), fAt(at) {}
    bool Int(int* value)
    {
        if (fAt + 4 > fBytes.size())
            return false;
        *value = qFromLittleEndian<qint32>(fBytes.constData() + fAt);
        fAt += 4;
        return true;
    }
    bool String(QString* value)
    {
        int count = 0;
        if (!Int(&count) || count < 0 || fAt + 2 * qsizetype(count) > fBytes.size())
            return false;
        *value = QString::fromUtf16(reinterpret_cast<const char16_t*>(fBytes.constData() + fAt), count);
        fAt += 2 * qsizetype(count);
        return true;
    }

private:
    const QByteArray& fBytes;
    qsizetype fAt;
};

// The record of the syntax whose menu name is name, found by its length and text.
StoredSyntax FindStored(const QByteArray& bytes, const QString& name)
{
    QByteArray key(4, '\0');
    qToLittleEndian<qint32>(qint32(name.size()), key.data());
    key.append(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    const qsizetype at = bytes.indexOf(key);
    StoredSyntax stored;
    if (at < 0)
        return stored;
    RecordReader reader(bytes, at);
    QString text;
    int visible = 0;
    int customized = 0;
    int keepOnTop = 0;
    if (!reader.String(&text) || !reader.Int(&visible) || !reader.Int(&stored.id) || !reader.Int(&customized))
        return StoredSyntax();
    for (int i = 0; i < 6; ++i)
        if (!reader.String(i == 2 ? &stored.masks : &text))
            return StoredSyntax();
    if (!reader.Int(&keepOnTop) || !reader.Int(&stored.rank))
        return StoredSyntax();
    return stored;
}

class SyntaxMenuXvfb : public ProgramUnderX
{
protected:
    QString ConfigFile()
    {
        QDirIterator it(fSandbox.path(), {QStringLiteral("*.cfg")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    void Exit()
    {
        ASSERT_TRUE(MenuKeys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("x")}));
        ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << "the program did not exit: " << ProgramReport();
    }

    QString fDisplay;
};

TEST_F(SyntaxMenuXvfb, ChoosingGoFromTheMenuIsRememberedAcrossARestart)
{
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.py")), "def f(x):\n    return x\n"));
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";

    // A first start writes the built-in list: the four recent ones ranked, Python not.
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("a.py")}));
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QString config = ConfigFile();
    ASSERT_FALSE(config.isEmpty()) << "no configuration file written: " << ProgramReport();
    QByteArray bytes = ReadFile(config);
    for (const auto& [name, id, rank] : {std::tuple{"&C/C++", 1, 1},
                                         {"&HTML", 3, 2},
                                         {"&PHP", 4, 3},
                                         {"&XML", 5, 4},
                                         {"&Python", 37, 0},
                                         {"&Go", 18, 0},
                                         {"&Zig", 48, 0}}) {
        const StoredSyntax stored = FindStored(bytes, QString::fromUtf8(name));
        EXPECT_EQ(stored.id, id) << name;
        EXPECT_EQ(stored.rank, rank) << name;
    }
    EXPECT_EQ(FindStored(bytes, QStringLiteral("&JSON5")).masks, QString());

    // View > Syntax > All Syntaxes: Go is the fourteenth entry (the list's order, not the alphabet's). a.py comes
    // back with the layout.
    fOut.clear();
    ASSERT_TRUE(StartAgain(fDisplay, QStringLiteral("a.py")));
    QStringList keys{QStringLiteral("alt+v"), QStringLiteral("t"), QStringLiteral("a")};
    for (int i = 0; i < 13; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Return");
    ASSERT_TRUE(MenuKeys(fDisplay, keys));
    ASSERT_NO_FATAL_FAILURE(Exit());
    bytes = ReadFile(config);
    EXPECT_EQ(FindStored(bytes, QStringLiteral("&Go")).rank, 1);
    EXPECT_EQ(FindStored(bytes, QStringLiteral("&C/C++")).rank, 2);
    EXPECT_EQ(FindStored(bytes, QStringLiteral("&XML")).rank, 5);
    EXPECT_EQ(FindStored(bytes, QStringLiteral("&Python")).rank, 0);

    // A third start changes nothing of it.
    fOut.clear();
    ASSERT_TRUE(StartAgain(fDisplay, QStringLiteral("a.py")));
    ASSERT_NO_FATAL_FAILURE(Exit());
    bytes = ReadFile(config);
    EXPECT_EQ(FindStored(bytes, QStringLiteral("&Go")).rank, 1);
    EXPECT_EQ(FindStored(bytes, QStringLiteral("&C/C++")).rank, 2);
}

} // namespace
