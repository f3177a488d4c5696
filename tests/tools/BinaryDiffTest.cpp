#include "CompareTestSupport.h"

#include <QFile>
#include <QtEndian>

// "BDIF" patch files: written from a comparison of an old and a new file, applied to the old file to rebuild the new
// one, and refused whole when malformed.

namespace {

QByteArray Int(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Header(qint32 count, const char* tag = "BDIF", qint32 version = 1)
{
    return QByteArray(tag, 4) + Int(version) + Int(count);
}

class BinaryDiff : public CompareFixture
{
protected:
    // The patch of old -> new by a synchronizing comparison of both whole files, as the repository makes it.
    QByteArray Diff(const QByteArray& before, const QByteArray& after)
    {
        RCompare compare;
        EXPECT_EQ(0, Compare(compare, 1, before, after));
        const QString name = fDir.Path(QStringLiteral("patch%1").arg(fPatches++));
        EXPECT_EQ(0, compare.OutputBinaryDiff(name));
        return Read(name);
    }

    // Applies patch bytes to old bytes: the result code, and the output when there is one.
    int Apply(const QByteArray& patch, const QByteArray& before, QByteArray* output = nullptr)
    {
        const QString patchName = fDir.Write(QStringLiteral("apply.patch"), patch);
        const QString oldName = fDir.Write(QStringLiteral("apply.old"), before);
        const QString outputName = fDir.Path(QStringLiteral("apply.out"));
        QFile::remove(outputName);
        const int result = RCompare::ApplyBinaryDiff(patchName, oldName, outputName);
        if (output)
            *output = QFile::exists(outputName) ? Read(outputName) : QByteArray("<none>");
        return result;
    }

    static QByteArray Read(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    int fPatches = 0;
};

} // namespace

TEST_F(BinaryDiff, IdenticalFilesGiveOneCopy)
{
    const QByteArray bytes = RandomBytes(5000, 1);
    const QByteArray patch = Diff(bytes, bytes);
    EXPECT_EQ(Header(1) + "CP" + Int(5000), patch);
    QByteArray rebuilt;
    EXPECT_EQ(0, Apply(patch, bytes, &rebuilt));
    EXPECT_TRUE(rebuilt == bytes);
}

TEST_F(BinaryDiff, NoRecordsGiveAnEmptyFile)
{
    const QByteArray patch = Diff(QByteArray(), QByteArray());
    EXPECT_EQ(Header(0), patch);
    QByteArray rebuilt;
    EXPECT_EQ(0, Apply(patch, "old bytes", &rebuilt));
    EXPECT_EQ(QByteArray(), rebuilt);
}

TEST_F(BinaryDiff, EveryKindOfRecord)
{
    // match, difference, only in A, only in B.
    const QByteArray before = "0123456789abcdefghijklmnopqrstuvwxyz";
    const QByteArray after = "0123456789ABCDEFGHijklmnopqrstuvwxyzNEW";
    const QByteArray patch = Diff(before, after);
    EXPECT_EQ(Header(4) + "CP" + Int(10) + "DF" + Int(8) + Int(8) + "ABCDEFGH" + "CP" + Int(18) + "IN" + Int(3) + "NEW",
              patch)
        << patch.toHex().toStdString();
    QByteArray rebuilt;
    EXPECT_EQ(0, Apply(patch, before, &rebuilt));
    EXPECT_EQ(after, rebuilt);
    const QByteArray handMade =
        Header(4) + "CP" + Int(2) + "RM" + Int(3) + "IN" + Int(2) + "xy" + "DF" + Int(1) + Int(3) + "abc";
    EXPECT_EQ(0, Apply(handMade, "0123456", &rebuilt));
    EXPECT_EQ(QByteArray("01xyabc"), rebuilt);
}

// Applying the diff of old -> new to old rebuilds new, over random edit fixtures.
TEST_F(BinaryDiff, RoundTripOverRandomEdits)
{
    const QByteArray before = RandomBytes(1 << 20, 7);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const QByteArray after = RandomEdits(before, int(seed * 25), seed + 100);
        QByteArray rebuilt;
        ASSERT_EQ(0, Apply(Diff(before, after), before, &rebuilt)) << seed;
        EXPECT_TRUE(rebuilt == after) << seed;
    }
}

TEST_F(BinaryDiff, MalformedPatchesAreRefused)
{
    const QByteArray before = "0123456789";
    const struct
    {
        const char* what;
        QByteArray patch;
        bool outputLeft; // refused after the output was created
    } cases[] = {
        {"wrong tag", Header(1, "BDIX") + "CP" + Int(10), false},
        {"wrong version", Header(1, "BDIF", 2) + "CP" + Int(10), false},
        {"no version", QByteArray("BDIF"), false},
        {"empty", QByteArray(), false},
        {"unknown kind", Header(1) + "XX" + Int(1), true},
        {"copy past the old file", Header(1) + "CP" + Int(11), true},
        {"removal past the old file", Header(2) + "RM" + Int(5) + "RM" + Int(6), true},
        {"difference skips past the old file", Header(1) + "DF" + Int(20) + Int(1) + "x", true},
        {"insert past the patch", Header(1) + "IN" + Int(5) + "abc", true},
        {"difference past the patch", Header(1) + "DF" + Int(1) + Int(5) + "abc", true},
        {"more records than the patch holds", Header(3) + "CP" + Int(1), true},
        {"negative record count", Header(-1), true},
        {"negative copy", Header(1) + "CP" + Int(-1), true},
        {"negative difference size", Header(1) + "DF" + Int(1) + Int(-4), true},
        {"huge copy", Header(1) + "CP" + Int(0x7FFFFFFF), true},
    };
    for (const auto& c : cases) {
        QByteArray output;
        EXPECT_EQ(-1, Apply(c.patch, before, &output)) << c.what;
        if (!c.outputLeft) {
            EXPECT_EQ(QByteArray("<none>"), output) << c.what;
        }
    }
}

TEST_F(BinaryDiff, PatchCutAtAnyByteIsRefused)
{
    const QByteArray before = RandomBytes(3000, 3);
    QByteArray after = before;
    after.replace(100, 10, "0123456789ABCDEF");
    after.remove(2000, 50);
    after.append("tail");
    const QByteArray patch = Diff(before, after);
    for (qsizetype cut = 0; cut < patch.size(); ++cut)
        EXPECT_EQ(-1, Apply(patch.left(cut), before)) << cut;
    EXPECT_EQ(0, Apply(patch, before));
}

TEST_F(BinaryDiff, MissingInputsAreRefused)
{
    const QString patch = fDir.Write(QStringLiteral("p"), Header(0));
    const QString old = fDir.Write(QStringLiteral("o"), "x");
    EXPECT_EQ(-1, RCompare::ApplyBinaryDiff(fDir.Path(QStringLiteral("none")), old, fDir.Path(QStringLiteral("out"))));
    EXPECT_EQ(-1,
              RCompare::ApplyBinaryDiff(patch, fDir.Path(QStringLiteral("none")), fDir.Path(QStringLiteral("out"))));
    EXPECT_EQ(-1, RCompare::ApplyBinaryDiff(patch, old, fDir.Path(QStringLiteral("no/such/dir/out"))));
    RCompare compare;
    EXPECT_EQ(-1, compare.OutputBinaryDiff(fDir.Path(QStringLiteral("no/such/dir/patch"))));
}

// A record longer than a 32-bit count becomes several records of its kind (the limit lowered to keep it small).
TEST_F(BinaryDiff, LongRecordsAreSplit)
{
    RCompare::SetPatchRecordLimit(1000);
    const QByteArray before = RandomBytes(5500, 4);
    QByteArray after = before;
    after.replace(2000, 2500, RandomBytes(2300, 5)); // a difference of 2500 / 2300 bytes
    after.append(RandomBytes(2100, 6));              // only in the new file
    const QByteArray patch = Diff(before, after);
    RCompare::SetPatchRecordLimit(0);
    // Walk the records: every count is within the limit, and the kinds come out as several of each.
    QByteArray kinds;
    qsizetype at = 12;
    const qint32 count = qFromLittleEndian<qint32>(patch.constData() + 8);
    for (qint32 i = 0; i < count; ++i) {
        ASSERT_LE(at + 6, patch.size());
        const QByteArray kind = patch.mid(at, 2);
        const qint32 first = qFromLittleEndian<qint32>(patch.constData() + at + 2);
        at += 6;
        EXPECT_LE(first, 1000);
        if (kind == "DF") {
            const qint32 second = qFromLittleEndian<qint32>(patch.constData() + at);
            EXPECT_LE(second, 1000);
            at += 4 + second;
        } else if (kind == "IN") {
            at += first;
        }
        kinds += kind.at(0);
    }
    EXPECT_EQ(patch.size(), at);
    EXPECT_EQ(QByteArray("CCDDDCIII"), kinds);
    QByteArray rebuilt;
    EXPECT_EQ(0, Apply(patch, before, &rebuilt));
    EXPECT_TRUE(rebuilt == after);
}
