// The shipped BMP, WAV and ZIP templates, headless, on fixtures a Python script writes and on real files of this
// machine: every field a template declares must agree, in place, size and value, with an independent reader
// (Python's struct, wave and zipfile); each colours its structures and names its enums; a damaged file ends the
// run with a warning, leaves the bytes alone and never hangs.

#include "BuildPaths.h"
#include "RCompile.h"
#include "RFile.h"
#include "RVariable.h"
#include "ShippedFiles.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace shippedtemplates {

struct Field
{
    qint64 start = 0;
    qint64 size = 0;
    QString value; // "-" for a structure
};

QString Python()
{
    return QStandardPaths::findExecutable(QString::fromUtf8(buildpaths::Python()));
}

QString ShippedScript(const char* name)
{
    return QString::fromUtf8(buildpaths::AreaSources()) + QStringLiteral("/shipped/") + QLatin1String(name);
}

QString RunPython(const QStringList& arguments)
{
    QProcess process;
    process.start(Python(), arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ').toStdString();
    EXPECT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString() << "\n"
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The oracle's lines: path -> field, and the damage it found (empty for a sound file).
QMap<QString, Field> OracleFields(const QString& kind, const QString& path, QString* damage)
{
    QMap<QString, Field> fields;
    for (const QString& line : RunPython({ShippedScript("oracle.py"), kind, path}).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("damaged "))) {
            *damage = line.mid(8);
            continue;
        }
        const QStringList parts = line.split(' ');
        fields.insert(parts[0], {parts[1].toLongLong(), parts[2].toLongLong(), parts.mid(3).join(' ')});
    }
    return fields;
}

// One line of the run's variable tree.
struct DumpNode
{
    QString name;
    int duplicate = -1;
    QString type;
    Field field;
    qint64 count = -1;
    bool local = false;
    std::vector<DumpNode> children;
};

// The run's variable tree as the dump shows it: an array of structures is one node with the first element's
// members.
std::vector<DumpNode> ParseDump(RCompile& compile)
{
    static const QRegularExpression row(QStringLiteral(
        R"(^( *)(\S+)#(-?\d+) (.+?) start=(-?\d+) size=(\d+) count=(-?\d+)(?: bits=\S+)? (\S+)(?: = (.*))?$)"));
    std::vector<DumpNode> top;
    std::vector<std::vector<DumpNode>*> levels{&top};
    for (const QString& line : DumpVariableTree(compile).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = row.match(line);
        EXPECT_TRUE(m.hasMatch()) << line.toStdString();
        const int depth = int(m.capturedLength(1) / 2);
        if (!m.hasMatch() || depth >= int(levels.size()))
            continue;
        levels.resize(size_t(depth) + 1);
        DumpNode node;
        node.name = m.captured(2);
        node.duplicate = m.captured(3).toInt();
        node.type = m.captured(4);
        node.field = {m.captured(5).toLongLong(), m.captured(6).toLongLong(),
                      m.captured(9).isNull() ? QStringLiteral("-") : m.captured(9)};
        node.count = m.captured(7).toLongLong();
        node.local = m.captured(8).contains(QLatin1Char('L'));
        levels.back()->push_back(node);
        levels.push_back(&levels.back()->back().children);
    }
    return top;
}

// Adds the nodes under the prefix, shifted by offset; "?" stands for a value the dump does not show (the
// members of the later elements of an array of structures).
void AddFields(const std::vector<DumpNode>& nodes, const QString& prefix, qint64 offset, bool valuesKnown,
               QMap<QString, Field>* fields, QMap<QString, QString>* types)
{
    for (const DumpNode& node : nodes) {
        if (node.local)
            continue;
        QString name = node.name;
        if (node.duplicate >= 0)
            name += QStringLiteral("[%1]").arg(node.duplicate);
        const QString path = prefix + name;
        if (node.count >= 0 && !node.children.empty()) {
            const qint64 element = node.count > 0 ? node.field.size / node.count : 0;
            for (qint64 i = 0; i < node.count; ++i) {
                const QString each = node.count > 1 ? path + QStringLiteral("[%1]").arg(i) : path;
                fields->insert(each, {node.field.start + offset + i * element, element, QStringLiteral("-")});
                AddFields(node.children, each + QLatin1Char('.'), offset + i * element, valuesKnown && i == 0, fields,
                          types);
            }
            continue;
        }
        fields->insert(
            path, {node.field.start + offset, node.field.size,
                   valuesKnown || node.field.value == QLatin1String("-") ? node.field.value : QStringLiteral("?")});
        if (types)
            types->insert(path, node.type);
        AddFields(node.children, path + QLatin1Char('.'), offset, valuesKnown, fields, types);
    }
}

// The run's variables as the oracle's paths: locals left out, repeated siblings and array elements numbered.
QMap<QString, Field> TemplateFields(RCompile& compile, QMap<QString, QString>* types = nullptr)
{
    QMap<QString, Field> fields;
    AddFields(ParseDump(compile), QString(), 0, true, &fields, types);
    return fields;
}

// Every field on both sides, with the same place, size and value.
void ExpectSameFields(const QMap<QString, Field>& oracle, const QMap<QString, Field>& declared)
{
    for (auto it = oracle.begin(); it != oracle.end(); ++it) {
        const auto found = declared.find(it.key());
        if (found == declared.end()) {
            ADD_FAILURE() << "the template does not declare " << it.key().toStdString();
            continue;
        }
        EXPECT_EQ(found->start, it->start) << it.key().toStdString();
        EXPECT_EQ(found->size, it->size) << it.key().toStdString();
        if (it->value != QLatin1String("-") && found->value != QLatin1String("?")) {
            EXPECT_EQ(found->value.toStdString(), it->value.toStdString()) << it.key().toStdString();
        }
    }
    for (auto it = declared.begin(); it != declared.end(); ++it)
        EXPECT_TRUE(oracle.contains(it.key())) << "the reader knows no " << it.key().toStdString();
}

struct Kind
{
    const char* kind;
    const char* templateName;
    const char* extension;
};

const Kind kKinds[] = {{"bmp", "BMP.bt", "bmp"}, {"wav", "WAV.bt", "wav"}, {"zip", "ZIP.bt", "zip"}};

const Kind& KindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const Kind& kind : kKinds)
        if (suffix == QLatin1String(kind.extension))
            return kind;
    return kKinds[2]; // jar files are ZIP archives
}

class ShippedTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Python().isEmpty())
            GTEST_SKIP() << "python3 is missing: the independent readers are Python scripts";
        ASSERT_TRUE(fFixtures.isValid());
        RunPython({ShippedScript("fixtures.py"), fFixtures.path()});
    }

    QStringList Fixtures(const QString& pattern) const
    {
        QStringList paths;
        for (const QString& name : QDir(fFixtures.path()).entryList({pattern}, QDir::Files, QDir::Name))
            paths << fFixtures.filePath(name);
        return paths;
    }

    // Runs the kind's template on the file's bytes; the run's variables stay in the driver.
    TemplateRun RunOn(const QString& path, const Kind& kind)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        fBytes = file.readAll();
        fDriver.SetData(fBytes);
        TemplateRunOptions options;
        options.templateName = QLatin1String(kind.templateName);
        return fDriver.Run(shipped::NewestSource(QLatin1String(kind.templateName)), options);
    }

    // What the document holds after the run.
    QByteArray DocumentBytes()
    {
        RFile* file = fDriver.Document()->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<uchar*>(bytes.data()), 1);
        return bytes;
    }

    QTemporaryDir fFixtures;
    TemplateTestDriver fDriver;
    QByteArray fBytes;
};

} // namespace shippedtemplates

using namespace shippedtemplates;

// Every sound fixture, bitmap and archive: the fields the template declares are the fields the reader finds.
TEST_F(ShippedTemplates, FixturesAgreeFieldByFieldWithIndependentReaders)
{
    const QStringList files = Fixtures(QStringLiteral("[a-z0-9]*.*")).filter(QRegularExpression("/(?!damaged-)[^/]*$"));
    ASSERT_EQ(files.size(), 9);
    for (const QString& path : files) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const Kind& kind = KindOf(path);
        const TemplateRun run = RunOn(path, kind);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_TRUE(run.statusWarnings.isEmpty()) << run.statusWarnings.join('\n').toStdString();
        QString damage;
        const QMap<QString, Field> oracle = OracleFields(QLatin1String(kind.kind), path, &damage);
        EXPECT_TRUE(damage.isEmpty()) << damage.toStdString();
        ExpectSameFields(oracle, TemplateFields(fDriver.compile));
    }
}

// Files this machine holds (bitmaps of documentation, Java archives), a few of each kind, when there are any.
TEST_F(ShippedTemplates, RealFilesOfThisMachineAgreeWithIndependentReaders)
{
    QStringList files;
    const struct
    {
        const char* folder;
        const char* pattern;
    } places[] = {{"/usr/share/doc", "*.bmp"}, {"/usr/share/sounds", "*.wav"}, {"/usr/share/java", "*.jar"}};
    for (const auto& place : places) {
        QDirIterator it(QLatin1String(place.folder), {QLatin1String(place.pattern)}, QDir::Files,
                        QDirIterator::Subdirectories);
        int taken = 0;
        while (it.hasNext() && taken < 3) {
            const QFileInfo info(it.next());
            if (info.size() > 0 && info.size() < 256 * 1024 && !info.isSymLink()) {
                files << info.filePath();
                ++taken;
            }
        }
    }
    if (files.isEmpty())
        GTEST_SKIP() << "this machine holds no small bitmap, sound or Java archive file";
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const Kind& kind = KindOf(path);
        QString damage;
        const QMap<QString, Field> oracle = OracleFields(QLatin1String(kind.kind), path, &damage);
        if (!damage.isEmpty())
            continue; // a format this reader leaves alone, such as a compressed bitmap cut short
        const TemplateRun run = RunOn(path, kind);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        ExpectSameFields(oracle, TemplateFields(fDriver.compile));
    }
}

// The enums carry their names and the top-level structures their colours.
TEST_F(ShippedTemplates, StructuresAreColouredAndEnumsNamed)
{
    const struct
    {
        const char* fixture;
        const char* field;
        const char* type;
    } cases[] = {
        {"argb32-v5.bmp", "bmih.biCompression", "BMP_COMPRESSION"},
        {"argb32-v5.bmp", "bmih.bCSType", "BMP_COLORSPACE"},
        {"argb32-v5.bmp", "bmih.bIntent", "BMP_INTENT"},
        {"extensible-list.wav", "fmt.wFormatTag", "WAVE_FORMAT"},
        {"stored-deflated-comment.zip", "record[1].method", "COMPTYPE"},
        {"stored-deflated-comment.zip", "dirEntry[0].method", "COMPTYPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString path = fFixtures.filePath(QLatin1String(c.fixture));
        const TemplateRun run = RunOn(path, KindOf(path));
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        QMap<QString, QString> types;
        TemplateFields(fDriver.compile, &types);
        EXPECT_EQ(types.value(QLatin1String(c.field)).toStdString(), c.type) << c.field;
        int coloured = 0;
        int structures = 0;
        for (int i = 0; i < fDriver.compile.variables->GetCount(); ++i) {
            const auto* variable = static_cast<const RVariable*>(fDriver.compile.variables->Get(i));
            if (variable->IsLocal() || !(variable->flags & FLAG_STRUCT))
                continue;
            ++structures;
            coloured += variable->color.back != gColorNone;
        }
        EXPECT_GT(structures, 0);
        EXPECT_EQ(coloured, structures);
    }
}

// A file cut inside a header, a chunk longer than the file, a central directory past the end: each run ends with
// its warning in the status bar and the output, and the document keeps its bytes.
TEST_F(ShippedTemplates, DamagedFilesStopWithAWarningAndStayUnchanged)
{
    const struct
    {
        const char* fixture;
        const char* warning;
    } cases[] = {
        {"damaged-header-cut.bmp", "BMP: The information header is cut off by the end of the file."},
        {"damaged-rows-cut.bmp", "BMP: The pixel rows are cut off by the end of the file."},
        {"damaged-offset-past-end.bmp", "BMP: The pixel offset lies past the end of the file."},
        {"damaged-header-cut.wav", "WAV: The file is too short for a RIFF header."},
        {"damaged-chunk-past-end.wav", "WAV: A chunk's size reaches past the end of the file."},
        {"damaged-cut-in-half.zip", "ZIP: No end of central directory record was found."},
        {"damaged-directory-past-end.zip", "ZIP: The central directory offset lies past the end of the file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString path = fFixtures.filePath(QLatin1String(c.fixture));
        QString damage;
        OracleFields(QLatin1String(KindOf(path).kind), path, &damage);
        EXPECT_FALSE(damage.isEmpty()) << "the reader finds the fixture sound";
        const TemplateRun run = RunOn(path, KindOf(path));
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.statusWarnings, QStringList{QLatin1String(c.warning)});
        EXPECT_TRUE(run.output.contains(QLatin1String(c.warning))) << run.output.toStdString();
        EXPECT_EQ(DocumentBytes(), fBytes);
    }
}
