// Builds the manual's project: copies the page sources, writes one reference page per category of built-in
// functions from the documentation rows (checked against the interpreter's table, so that neither can drift), and
// writes the help project and collection project that qhelpgenerator turns into the collection.
//
//   zyq_help_gen FUNCTIONS.tsv KEYWORDS.tsv PAGES_DIR OUT_DIR QCH_FILE
//
// Exit code 0 on success, 1 when the rows and the table disagree or a file cannot be read or written.

#include "RFunctionList.h"
#include "RHelp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

struct Row
{
    QString name, returnType, arguments, description;
    int line = 0;
};

struct Category
{
    const char* page;
    const char* title;
};

// By the table's category number.
const Category kCategories[] = {
    {"FuncInterface", "Interface Functions"}, {"FuncIO", "I/O Functions"},     {"FuncMath", "Math Functions"},
    {"FuncString", "String Functions"},       {"FuncTools", "Tool Functions"},
};
constexpr int kCategoryCount = int(sizeof(kCategories) / sizeof(kCategories[0]));

void Fail(const QString& text)
{
    std::fprintf(stderr, "zyq_help_gen: %s\n", qPrintable(text));
}

QString Escape(const QString& text)
{
    return text.toHtmlEscaped();
}

bool ReadLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Fail(QStringLiteral("cannot read %1").arg(path));
        return false;
    }
    lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    return true;
}

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        Fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

// The rows of the documentation file, checked against gFunctionList: the same names both ways, each once, with a
// description that says more than the name.
bool ReadRows(const QString& path, QHash<QString, Row>& rows)
{
    QStringList lines;
    if (!ReadLines(path, lines))
        return false;
    bool ok = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 4) {
            Fail(QStringLiteral("%1:%2: %3 fields, not 4 (name, return type, arguments, description)")
                     .arg(path)
                     .arg(i + 1)
                     .arg(fields.size()));
            ok = false;
            continue;
        }
        Row row{fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed(), i + 1};
        if (rows.contains(row.name)) {
            Fail(QStringLiteral("%1:%2: %3 is documented twice").arg(path).arg(row.line).arg(row.name));
            ok = false;
        }
        if (row.description.isEmpty() || row.description.compare(row.name, Qt::CaseInsensitive) == 0) {
            Fail(QStringLiteral("%1:%2: %3 has no description").arg(path).arg(row.line).arg(row.name));
            ok = false;
        }
        if (row.returnType.isEmpty()) {
            Fail(QStringLiteral("%1:%2: %3 has no return type").arg(path).arg(row.line).arg(row.name));
            ok = false;
        }
        rows.insert(row.name, row);
    }
    if (rows.isEmpty()) {
        // The rows are being written: the reference lists the names alone until then.
        std::fprintf(stderr, "zyq_help_gen: warning: %s holds no rows yet\n", qPrintable(path));
        return ok;
    }
    QSet<QString> table;
    for (int i = 0; i < gFunctionCount; ++i) {
        const QString name = QString::fromLatin1(gFunctionList[i].name);
        table.insert(name);
        if (!rows.contains(name)) {
            Fail(QStringLiteral("%1: the built-in %2 has no row").arg(path, name));
            ok = false;
        }
    }
    for (const Row& row : std::as_const(rows)) {
        if (!table.contains(row.name)) {
            Fail(QStringLiteral("%1:%2: %3 is no built-in function").arg(path).arg(row.line).arg(row.name));
            ok = false;
        }
    }
    return ok;
}

QString Signature(const QString& name, const Row* row)
{
    if (!row)
        return Escape(name) + QStringLiteral("(...)");
    return Escape(row->returnType) + QLatin1Char(' ') + QStringLiteral("<b>") + Escape(name) + QStringLiteral("</b>(") +
           Escape(row->arguments) + QLatin1Char(')');
}

QString CategoryPage(int category, const QHash<QString, Row>& rows)
{
    const Category& info = kCategories[category];
    QString index;
    QString body;
    for (int i = 0; i < gFunctionCount; ++i) {
        if (gFunctionList[i].category != category)
            continue;
        const QString name = QString::fromLatin1(gFunctionList[i].name);
        const auto found = rows.constFind(name);
        const Row* row = found == rows.cend() ? nullptr : &found.value();
        index += QStringLiteral("<a href=\"#%1\">%1</a>\n").arg(Escape(name));
        body += QStringLiteral("<h3><a name=\"%1\" id=\"%1\"></a>%1</h3>\n<p><code>%2</code></p>\n")
                    .arg(Escape(name), Signature(name, row));
        if (row)
            body += QStringLiteral("<p>%1</p>\n").arg(Escape(row->description));
    }
    QString others;
    for (int c = 0; c < kCategoryCount; ++c) {
        if (c != category)
            others += QStringLiteral("<a href=\"%1.htm\">%2</a>\n")
                          .arg(QLatin1String(kCategories[c].page), QLatin1String(kCategories[c].title));
    }
    return QStringLiteral("<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
                          "<title>%1</title>\n</head>\n<body>\n<h1>%1</h1>\n"
                          "<p>The built-in functions of this group, as templates and scripts call them. Arguments "
                          "written <code>type name = value</code> may be left out; <code>...</code> takes any "
                          "number of further arguments.</p>\n<p>%2</p>\n%3<hr>\n<p>Other groups: %4</p>\n"
                          "</body>\n</html>\n")
        .arg(QLatin1String(info.title), index, body, others);
}

// The names an element of the page can be linked to: its id and name attributes.
QSet<QString> Anchors(const QString& path)
{
    QSet<QString> anchors;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return anchors;
    static const QRegularExpression kAnchor(QStringLiteral("\\b(?:id|name)\\s*=\\s*\"([^\"]*)\""),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = kAnchor.globalMatch(text); it.hasNext();)
        anchors.insert(it.next().captured(1));
    return anchors;
}

QString Title(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo(path).completeBaseName();
    static const QRegularExpression kTitle(QStringLiteral("<title>\\s*(.*?)\\s*</title>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = kTitle.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? match.captured(1) : QFileInfo(path).completeBaseName();
}

QString Attribute(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        Fail(QStringLiteral("usage: zyq_help_gen FUNCTIONS.tsv KEYWORDS.tsv PAGES_DIR OUT_DIR QCH_FILE"));
        return 1;
    }
    const QString functionsFile = QString::fromLocal8Bit(argv[1]);
    const QString keywordsFile = QString::fromLocal8Bit(argv[2]);
    const QDir pagesDir(QString::fromLocal8Bit(argv[3]));
    const QDir outDir(QString::fromLocal8Bit(argv[4]));
    const QString qchFile = QString::fromLocal8Bit(argv[5]);

    QHash<QString, Row> rows;
    if (!ReadRows(functionsFile, rows))
        return 1;

    // A page removed from the sources leaves the collection too.
    QDir html(outDir.filePath(QStringLiteral("html")));
    if (html.exists() && !html.removeRecursively()) {
        Fail(QStringLiteral("cannot empty %1").arg(html.path()));
        return 1;
    }
    if (!outDir.mkpath(QStringLiteral("html")))
        return 1;

    // Page file name -> title, in name order.
    QMap<QString, QString> pages;
    const QStringList sources = pagesDir.entryList(QDir::Files, QDir::Name);
    for (const QString& name : sources) {
        const QString target = html.filePath(name);
        if (!QFile::copy(pagesDir.filePath(name), target)) {
            Fail(QStringLiteral("cannot copy %1").arg(pagesDir.filePath(name)));
            return 1;
        }
        if (name.endsWith(QLatin1String(".htm")) || name.endsWith(QLatin1String(".html")))
            pages.insert(name, Title(target));
    }
    QStringList reference;
    for (int c = 0; c < kCategoryCount; ++c) {
        const QString name = QLatin1String(kCategories[c].page) + QStringLiteral(".htm");
        if (pages.contains(name)) {
            Fail(QStringLiteral("%1 is generated; remove it from %2").arg(name, pagesDir.path()));
            return 1;
        }
        if (!WriteText(html.filePath(name), CategoryPage(c, rows)))
            return 1;
        reference << name;
    }

    QString keywords;
    for (int i = 0; i < gFunctionCount; ++i) {
        const QString name = QString::fromLatin1(gFunctionList[i].name);
        const int category = gFunctionList[i].category;
        if (category < 0 || category >= kCategoryCount) {
            Fail(QStringLiteral("the built-in %1 has category %2, which has no page").arg(name).arg(category));
            return 1;
        }
        keywords += QStringLiteral("      <keyword name=\"%1\" id=\"ZyqEditor::%1\" ref=\"html/%2.htm#%1\"/>\n")
                        .arg(Attribute(name), QLatin1String(kCategories[category].page));
    }
    // Sections of pages: identifier, page and anchor. An anchor its page does not hold yet links to the page.
    QStringList keywordLines;
    QSet<QString> missingPages;
    if (!ReadLines(keywordsFile, keywordLines))
        return 1;
    for (const QString& line : std::as_const(keywordLines)) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 3) {
            Fail(QStringLiteral("%1: \"%2\" is not identifier, page and anchor").arg(keywordsFile, line));
            return 1;
        }
        const QString id = fields[0].trimmed();
        const QString page = fields[1].trimmed() + QStringLiteral(".htm");
        const QString anchor = fields[2].trimmed();
        // An entry of a missing page would lead elsewhere: the generator gives it the collection's first file.
        if (!QFile::exists(html.filePath(page))) {
            missingPages.insert(page);
            continue;
        }
        QString ref = QStringLiteral("html/") + page;
        if (!anchor.isEmpty() && Anchors(html.filePath(page)).contains(anchor))
            ref += QLatin1Char('#') + anchor;
        // The index lists "compare (CommandLine)" for "CommandLine::compare".
        const QString name = id.contains(QStringLiteral("::"))
                                 ? id.section(QStringLiteral("::"), 1) + QStringLiteral(" (") +
                                       id.section(QStringLiteral("::"), 0, 0) + QLatin1Char(')')
                                 : id;
        keywords += QStringLiteral("      <keyword name=\"%1\" id=\"ZyqEditor::%2\" ref=\"%3\"/>\n")
                        .arg(Attribute(name), Attribute(id), Attribute(ref));
    }

    if (!missingPages.isEmpty()) {
        QStringList names = missingPages.values();
        names.sort();
        std::fprintf(stderr, "zyq_help_gen: warning: entries of missing pages left out: %s\n",
                     qPrintable(names.join(QStringLiteral(", "))));
    }

    // Contents: the getting-started page first, then every page by title, then the reference.
    QString toc;
    const QString intro = QStringLiteral("Introduction.htm");
    toc += QStringLiteral("    <section title=\"%1\" ref=\"html/%2\">\n")
               .arg(Attribute(pages.value(intro, QStringLiteral("Introduction"))), intro);
    QMultiMap<QString, QString> byTitle;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        if (it.key() != intro)
            byTitle.insert(it.value().toLower(), it.key());
    }
    for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it)
        toc += QStringLiteral("      <section title=\"%1\" ref=\"html/%2\"/>\n")
                   .arg(Attribute(pages.value(it.value())), it.value());
    toc += QStringLiteral("      <section title=\"Function Reference\" ref=\"html/%1\">\n").arg(reference.first());
    for (int c = 0; c < kCategoryCount; ++c)
        toc += QStringLiteral("        <section title=\"%1\" ref=\"html/%2.htm\"/>\n")
                   .arg(QLatin1String(kCategories[c].title), QLatin1String(kCategories[c].page));
    toc += QStringLiteral("      </section>\n    </section>\n");

    QString files;
    QStringList all = sources;
    all << reference;
    all.sort();
    for (const QString& name : std::as_const(all))
        files += QStringLiteral("      <file>html/%1</file>\n").arg(Attribute(name));

    const QString project =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QtHelpProject version=\"1.0\">\n"
                       "  <namespace>%1</namespace>\n  <virtualFolder>doc</virtualFolder>\n"
                       "  <filterSection>\n    <toc>\n%2    </toc>\n    <keywords>\n%3    </keywords>\n"
                       "    <files>\n%4    </files>\n  </filterSection>\n</QtHelpProject>\n")
            .arg(QLatin1String(kHelpNamespace), toc, keywords, files);
    if (!WriteText(outDir.filePath(QStringLiteral("ZyqEditor.qhp")), project))
        return 1;

    const QString qch = Attribute(QFileInfo(qchFile).absoluteFilePath());
    const QString collection =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QHelpCollectionProject version=\"1.0\">\n"
                       "  <assistant>\n    <title>Zyq Editor Manual</title>\n"
                       "    <startPage>qthelp://%1/doc/html/Introduction.htm</startPage>\n"
                       "    <enableDocumentationManager>false</enableDocumentationManager>\n"
                       "    <enableAddressBar>false</enableAddressBar>\n  </assistant>\n"
                       "  <docFiles>\n    <generate>\n      <file>\n        <input>ZyqEditor.qhp</input>\n"
                       "        <output>%2</output>\n      </file>\n    </generate>\n"
                       "    <register>\n      <file>%2</file>\n    </register>\n  </docFiles>\n"
                       "</QHelpCollectionProject>\n")
            .arg(QLatin1String(kHelpNamespace), qch);
    if (!WriteText(outDir.filePath(QStringLiteral("ZyqEditor.qhcp")), collection))
        return 1;
    return 0;
}
