// The documentation rows of the built-in functions (docs/manual/functions.tsv) against the interpreter's table, and
// the generator that writes the reference from them, which must refuse rows that disagree with the table.

#include "BuildPaths.h"
#include "RFunctionList.h"
#include "TemplateTestDriver.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct DocRow
{
    QString name, returnType, arguments, description;
};

QString ManualFile(const QString& name)
{
    return QString::fromUtf8(buildpaths::SourceTree()) + QStringLiteral("/docs/manual/") + name;
}

// The rows of a documentation file, comments and blank lines left out; a row without its four fields keeps
// what it has.
QList<DocRow> ReadRows(const QString& path)
{
    QList<DocRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        rows.append({fields.value(0).trimmed(), fields.value(1).trimmed(), fields.value(2).trimmed(),
                     fields.value(3).trimmed()});
    }
    return rows;
}

QStringList TableNames()
{
    QStringList names;
    for (int i = 0; i < gFunctionCount; ++i)
        names << QString::fromLatin1(gFunctionList[i].name);
    return names;
}

// Rows for every built-in, in the table's order, as a fixture the generator accepts.
QByteArray FullFixture()
{
    QByteArray text = "# name\treturn type\targuments\tdescription\n";
    for (const QString& name : TableNames())
        text += name.toUtf8() + "\tint\tint64 pos = -1\tDoes what " + name.toUtf8() + " does, in a fixture.\n";
    return text;
}

struct GeneratorRun
{
    int code = -1;
    QString errors;
};

GeneratorRun Generate(const TestDir& dir, const QByteArray& rows)
{
    QDir().mkpath(dir.Path(QStringLiteral("pages")));
    dir.Write(QStringLiteral("functions.tsv"), rows);
    dir.Write(QStringLiteral("keywords.tsv"), "# none\nTemplateVariables::Colors\tTemplateVariables\tcolors\n");
    dir.Write(QStringLiteral("pages/Introduction.htm"), "<html><head><title>Start</title></head></html>\n");
    dir.Write(QStringLiteral("pages/TemplateVariables.htm"),
              "<html><head><title>Variables</title></head><body><h2 id=\"colors\">Colours</h2></body></html>\n");
    QProcess process;
    process.start(QString::fromUtf8(buildpaths::HelpGenerator()),
                  {dir.Path(QStringLiteral("functions.tsv")), dir.Path(QStringLiteral("keywords.tsv")),
                   dir.Path(QStringLiteral("pages")), dir.Path(QStringLiteral("out")),
                   dir.Path(QStringLiteral("out/ZyqEditor.qch"))});
    GeneratorRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(ManualReference, RowsNameEveryBuiltinOnceInTheTablesOrder)
{
    const QList<DocRow> rows = ReadRows(ManualFile(QStringLiteral("functions.tsv")));
    QStringList documented;
    for (const DocRow& row : rows)
        documented << row.name;
    const QStringList table = TableNames();
    ASSERT_EQ(table.size(), 390);

    QStringList undocumented, unknown, twice;
    for (const QString& name : table) {
        if (!documented.contains(name))
            undocumented << name;
    }
    for (const QString& name : documented) {
        if (!table.contains(name))
            unknown << name;
        if (documented.count(name) > 1 && !twice.contains(name))
            twice << name;
    }
    EXPECT_TRUE(undocumented.isEmpty()) << undocumented.size() << " built-ins without a row: "
                                        << undocumented.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << "rows of no built-in: " << unknown.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(twice.isEmpty()) << "documented twice: " << twice.join(QStringLiteral(", ")).toStdString();
    if (undocumented.isEmpty() && unknown.isEmpty() && twice.isEmpty()) {
        EXPECT_EQ(documented, table) << "the rows are not in the table's order";
    }
}

TEST(ManualReference, EveryRowHasATypeAndADescriptionOfItsOwn)
{
    const QList<DocRow> rows = ReadRows(ManualFile(QStringLiteral("functions.tsv")));
    ASSERT_FALSE(rows.isEmpty()) << "functions.tsv holds no rows";
    QStringList bad;
    for (const DocRow& row : rows) {
        const QString description = row.description;
        QString bare = description;
        bare.remove(QLatin1Char('.'));
        if (row.returnType.isEmpty() || description.isEmpty() ||
            bare.trimmed().compare(row.name, Qt::CaseInsensitive) == 0 || description.size() < row.name.size() + 8)
            bad << row.name;
        // Arguments are typed: "type name", each.
        if (!row.arguments.isEmpty()) {
            for (const QString& argument : row.arguments.split(QLatin1Char(','))) {
                const QString text = argument.section(QLatin1Char('='), 0, 0).trimmed();
                if (text != QLatin1String("...") && !text.contains(QLatin1Char(' ')))
                    bad << row.name + QStringLiteral(" (argument \"") + argument.trimmed() + QStringLiteral("\")");
            }
        }
    }
    EXPECT_TRUE(bad.isEmpty()) << "rows without a return type, typed arguments or a description of their own: "
                               << bad.join(QStringLiteral(", ")).toStdString();
}

TEST(ManualReference, GeneratorWritesTheReferenceFromRowsThatAgree)
{
    TestDir dir;
    const GeneratorRun run = Generate(dir, FullFixture());
    ASSERT_EQ(run.code, 0) << run.errors.toStdString();

    const QString io = QString::fromUtf8(ReadAll(dir.Path(QStringLiteral("out/html/FuncIO.htm"))));
    EXPECT_TRUE(io.contains(QLatin1String("<title>I/O Functions</title>")));
    EXPECT_TRUE(io.contains(QLatin1String("name=\"ReadByte\"")));
    EXPECT_TRUE(io.contains(QLatin1String("int <b>ReadByte</b>(int64 pos = -1)")));
    EXPECT_TRUE(io.contains(QLatin1String("Does what ReadByte does, in a fixture.")));
    // Each function on the page of its own category only.
    EXPECT_FALSE(QString::fromUtf8(ReadAll(dir.Path(QStringLiteral("out/html/FuncMath.htm"))))
                     .contains(QLatin1String("name=\"ReadByte\"")));

    const QString project = QString::fromUtf8(ReadAll(dir.Path(QStringLiteral("out/ZyqEditor.qhp"))));
    EXPECT_TRUE(project.contains(QLatin1String("<namespace>com.zyqeditor.manual</namespace>")));
    EXPECT_TRUE(project.contains(QLatin1String("id=\"ZyqEditor::ReadByte\" ref=\"html/FuncIO.htm#ReadByte\"")));
    EXPECT_TRUE(project.contains(
        QLatin1String("name=\"Colors (TemplateVariables)\" id=\"ZyqEditor::TemplateVariables::Colors\" "
                      "ref=\"html/TemplateVariables.htm#colors\"")));
    // The page sources are copied and listed.
    EXPECT_TRUE(project.contains(QLatin1String("<file>html/Introduction.htm</file>")));
    EXPECT_TRUE(QFile::exists(dir.Path(QStringLiteral("out/html/TemplateVariables.htm"))));
    EXPECT_EQ(project.count(QLatin1String("<keyword ")), 390 + 1);
}

TEST(ManualReference, GeneratorRefusesRowsThatDisagreeWithTheTable)
{
    const QByteArray full = FullFixture();
    const struct
    {
        const char* what;
        QByteArray rows;
        const char* message;
    } cases[] = {
        {"a row of no built-in", full + "NoSuchBuiltin\tint\t\tDoes nothing at all.\n",
         "NoSuchBuiltin is no built-in function"},
        {"a built-in without its row", QByteArray(full).replace("ReadByte\t", "ReadBytf\t"),
         "the built-in ReadByte has no row"},
        {"a row twice", full + "ReadByte\tuchar\tint64 pos\tReads one byte again.\n", "ReadByte is documented twice"},
        {"a description that is only the name", QByteArray(full).replace("Does what FEof does, in a fixture.", "FEof"),
         "FEof has no description"},
        {"a row without its fields", full + "ReadShort\tshort\n", "2 fields, not 4"},
    };
    for (const auto& c : cases) {
        TestDir dir;
        const GeneratorRun run = Generate(dir, c.rows);
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.message))) << c.what << ": " << run.errors.toStdString();
    }
}

} // namespace

namespace {

// One documented argument: its type, whether it is passed by reference or as an array, and whether it may be left
// out.
struct DocArgument
{
    QString type;
    bool byReference = false;
    bool array = false;
    bool optional = false;
};

// The arguments of a row; variadic is set when "..." ends them.
QList<DocArgument> ParseArguments(const QString& text, bool& variadic)
{
    variadic = false;
    QList<DocArgument> arguments;
    QStringList parts;
    QString current;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    for (const QString& part : std::as_const(parts)) {
        if (part == QLatin1String("...")) {
            variadic = true;
            continue;
        }
        DocArgument argument;
        QString declaration = part.section(QLatin1Char('='), 0, 0).trimmed();
        argument.optional = part.contains(QLatin1Char('='));
        argument.byReference = declaration.contains(QLatin1Char('&'));
        argument.array = declaration.contains(QLatin1Char('['));
        declaration.remove(QLatin1Char('&'));
        argument.type = declaration.section(QLatin1Char(' '), 0, -2).trimmed();
        arguments << argument;
    }
    return arguments;
}

bool IsText(const QString& type)
{
    return type == QLatin1String("string") || type == QLatin1String("wstring") ||
           type.startsWith(QLatin1String("char")) || type.startsWith(QLatin1String("wchar"));
}

// A script that calls the function with the first count of its documented arguments (and extra values beyond them
// for a variadic one), each a value or variable of its documented type.
QByteArray CallScript(const QString& name, const QString& returnType, const QList<DocArgument>& arguments, int count,
                      int extra)
{
    QString declarations;
    QStringList values;
    // The variadic ones take their values by a format: its last text argument, given a specifier for each.
    int format = -1;
    for (int i = 0; i < count && extra > 0; ++i) {
        if (IsText(arguments[i].type) && !arguments[i].array && !arguments[i].byReference)
            format = i;
    }
    for (int i = 0; i < count; ++i) {
        if (i == format) {
            values << QStringLiteral("\"%1\"").arg(QStringLiteral("%d").repeated(extra));
            continue;
        }
        const DocArgument& argument = arguments[i];
        const QString variable = QStringLiteral("a%1").arg(i);
        const bool known = !argument.type.isEmpty() && !argument.type.contains(QLatin1Char(' '));
        if (argument.array) {
            declarations +=
                QStringLiteral("%1 %2[16];\n").arg(known ? argument.type : QStringLiteral("uchar"), variable);
            values << variable;
        } else if (argument.byReference) {
            declarations += QStringLiteral("%1 %2;\n").arg(known ? argument.type : QStringLiteral("int"), variable);
            values << variable;
        } else if (IsText(argument.type)) {
            values << QStringLiteral("\"\"");
        } else if (argument.type == QLatin1String("float") || argument.type == QLatin1String("double")) {
            values << QStringLiteral("0.0");
        } else {
            values << QStringLiteral("0");
        }
    }
    for (int i = 0; i < extra; ++i)
        values << QStringLiteral("0");
    // A structure a built-in returns is kept, as templates keep them: a discarded one is never freed.
    static const QRegularExpression kStructure(QStringLiteral("^T[A-Z]\\w*$"));
    const QString target = kStructure.match(returnType).hasMatch() ? returnType + QStringLiteral(" r = ") : QString();
    return (declarations + target + name + QLatin1Char('(') + values.join(QStringLiteral(", ")) +
            QStringLiteral(");\n"))
        .toUtf8();
}

// What the interpreter reports when a call has a number of arguments it does not take.
bool IsCountError(const QString& output)
{
    return output.contains(QLatin1String("arguments but only")) || output.contains(QLatin1String("were received")) ||
           output.contains(QLatin1String("Require ")) || output.contains(QLatin1String("Too many arguments"));
}

} // namespace

TEST(ManualReference, EveryDocumentedArgumentCountIsOneTheInterpreterTakes)
{
    const QList<DocRow> rows = ReadRows(ManualFile(QStringLiteral("functions.tsv")));
    ASSERT_FALSE(rows.isEmpty()) << "functions.tsv holds no rows";
    // Calls that would act outside the run's sandbox, end the run or wait on the user; their counts are the
    // handlers' own suites' to check.
    static const QStringList kNotCalled = {
        QStringLiteral("Exec"),       QStringLiteral("Exit"),          QStringLiteral("Terminate"),
        QStringLiteral("DeleteFile"), QStringLiteral("RunTemplate"),   QStringLiteral("Sleep"),
        QStringLiteral("FileSave"),   QStringLiteral("FileSaveRange"), QStringLiteral("FileClose")};
    TemplateTestDriver driver;
    driver.SetData(QByteArray(64, '\0'));
    TemplateRunOptions options;
    options.isScript = 1;
    options.templateName = QStringLiteral("main.zsc");
    QStringList refused;
    for (const DocRow& row : rows) {
        if (kNotCalled.contains(row.name))
            continue;
        bool variadic = false;
        const QList<DocArgument> arguments = ParseArguments(row.arguments, variadic);
        int required = 0;
        while (required < arguments.size() && !arguments[required].optional)
            ++required;
        QList<std::pair<int, int>> counts = {{required, 0}};
        if (arguments.size() > required)
            counts.append({int(arguments.size()), 0});
        if (variadic)
            counts.append({int(arguments.size()), 1});
        for (const auto& [count, extra] : counts) {
            const QByteArray script = CallScript(row.name, row.returnType, arguments, count, extra);
            const TemplateRun run = driver.Run(script, options);
            if (run.compileResult != 0 || IsCountError(run.output))
                refused << QString::fromUtf8(script).trimmed().replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                               QStringLiteral(" -> ") + run.output.trimmed();
        }
    }
    EXPECT_TRUE(refused.isEmpty()) << refused.size() << " documented calls the interpreter refuses:\n  "
                                   << refused.join(QStringLiteral("\n  ")).toStdString();
}
