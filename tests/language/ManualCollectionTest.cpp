// The built help collection read through Qt's help engine, as the viewer reads it: a page for every topic the
// program asks for (taken from its sources, so that a dialog added without its page fails here by name), every
// anchor the code passes, a keyword entry for every built-in function and section identifier, and no link inside
// the pages that leads nowhere.

#include "BuildPaths.h"
#include "RFunctionList.h"
#include "RHelp.h"

#include <QDirIterator>
#include <QFile>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

// Topics the program's parts ask for beyond those the sources name literally today.
const char* const kListedTopics[] = {"Introduction",
                                     "IntroTemplates",
                                     "IntroTempScripts",
                                     "WhatsNew",
                                     "PreviousVersions",
                                     "ReleaseNotes",
                                     "License",
                                     "CommandLine",
                                     "Running",
                                     "StatusBar",
                                     "UsingTextEditor",
                                     "UsingHexEditor",
                                     "UsingClipboard",
                                     "UsingFileTabs",
                                     "SelectingBytes",
                                     "SelectRange",
                                     "InsertBytes",
                                     "SetFileSize",
                                     "LimitFile",
                                     "Goto",
                                     "PasteSpecial",
                                     "ColumnMode",
                                     "NumberSystems",
                                     "ByteOrdering",
                                     "Interfaces",
                                     "MiniMap",
                                     "MenuWindow",
                                     "Bookmarks",
                                     "Find",
                                     "Replace",
                                     "FindInFiles",
                                     "ReplaceInFiles",
                                     "FindStrings",
                                     "Recovery",
                                     "Properties",
                                     "EditingDrives",
                                     "EditingProcesses",
                                     "DataEngine",
                                     "Workspace",
                                     "Project",
                                     "Debug",
                                     "TemplateResults",
                                     "TemplateVariables",
                                     "ScriptVariables",
                                     "CustomVariables",
                                     "DataTypes",
                                     "Structs",
                                     "Bitfields",
                                     "ArraysStrings",
                                     "ArraysDuplicates",
                                     "OnDemand",
                                     "Expressions",
                                     "ControlStatements",
                                     "Sizeof",
                                     "Includes",
                                     "Preprocessor",
                                     "FuncTools",
                                     "FuncInterface",
                                     "FuncIO",
                                     "FuncMath",
                                     "FuncString",
                                     "Calculator",
                                     "BaseConverter",
                                     "Convert",
                                     "CheckSum",
                                     "Compare",
                                     "Histograms",
                                     "ImportExport",
                                     "Operations",
                                     "Sort",
                                     "Disassembler",
                                     "Beautify",
                                     "PageSetup",
                                     "PrintPreview",
                                     "RepositoryIntro",
                                     "RepositoryDialog",
                                     "RepositoryOpen",
                                     "RepositoryMenu",
                                     "RepositoryUpdate",
                                     "RepositoryMerge",
                                     "RepositorySubmit",
                                     "OptionsGeneral",
                                     "OptionsEditor",
                                     "OptionsTextEditor",
                                     "OptionsHexEditor",
                                     "OptionsOpening",
                                     "OptionsInterfaces",
                                     "OptionsColors",
                                     "OptionsFonts",
                                     "OptionsCharSets",
                                     "OptionsBackups",
                                     "OptionsDirectories",
                                     "OptionsFileDialogs",
                                     "OptionsKeyboard",
                                     "OptionsPrograms",
                                     "OptionsHighlights",
                                     "OptionsSyntax",
                                     "OptionsCompiling",
                                     "OptionsScripts",
                                     "OptionsTemplates",
                                     "OptionsRepository",
                                     "OptionsPermissions",
                                     "OptionsImporting",
                                     "OptionsWorkspace",
                                     "OptionsInspector",
                                     "OptionsToolbars",
                                     "OptionsMenus",
                                     "OptionsCache"};

// The command line's option words, each a section of the CommandLine page.
const char* const kCommandLineOptions[] = {
    "h",        "help",        "safe",       "install",  "uninstall", "debug",        "noui",
    "wait",     "nowarnings",  "resetdocks", "resetall", "exit",      "exitnoerrors", "raise",
    "readonly", "readonlyall", "close",      "save",     "saveall",   "opendrive",    "stress",
    "import",   "script",      "template",   "drive",    "process",   "project",      "replace",
    "compare",  "finder",      "cwd",        "line",     "goto",      "select",       "startaddress"};

const char* const kSectionIdentifiers[] = {"TemplateVariables::Colors", "TemplateVariables::Endian",
                                           "TemplateVariables::Styles"};

QString Source(const QString& path)
{
    QFile file(QString::fromUtf8(buildpaths::SourceTree()) + QLatin1Char('/') + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of the call's argument list from the "(" at open, parentheses balanced; empty when it does not close.
QString ArgumentList(const QString& text, qsizetype open)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return text.mid(open + 1, i - open - 1);
    }
    return QString();
}

// The arguments at the top level of a list, split at its commas.
QStringList SplitArguments(const QString& list)
{
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    QString current;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        current += c;
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < list.size())
                current += list[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('(') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            current.chop(1);
            parts << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

QStringList Literals(const QString& text)
{
    static const QRegularExpression kLiteral(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList literals;
    for (auto it = kLiteral.globalMatch(text); it.hasNext();)
        literals << it.next().captured(1);
    return literals;
}

// Where a topic is asked for: "file: call", for the failure message.
using Requests = std::map<std::string, std::set<std::string>>;

struct CodeTopics
{
    Requests pages;                                                     // topic -> where
    std::map<std::pair<std::string, std::string>, std::string> anchors; // (topic, anchor) -> where
};

void AddCall(CodeTopics& topics, const QString& where, const QString& pageArgument, const QString& anchorArgument)
{
    const QStringList anchors = Literals(anchorArgument);
    for (const QString& page : Literals(pageArgument)) {
        topics.pages[page.toStdString()].insert(where.toStdString());
        for (const QString& anchor : anchors)
            topics.anchors[{page.toStdString(), anchor.toStdString()}] = where.toStdString();
    }
}

// Every topic and anchor the program's sources hand to the help launcher.
CodeTopics TopicsFromSources()
{
    CodeTopics topics;
    const QString root = QString::fromUtf8(buildpaths::SourceTree()) + QStringLiteral("/Src");
    QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString name = path.mid(root.size() + 1);
        // ShowTopic(page, anchor) and the interpreter's onHelpTopic(page, anchor), literals in either argument.
        static const QRegularExpression kCall(QStringLiteral("\\b(ShowTopic|onHelpTopic|SetupToolFrame)\\s*\\("));
        for (auto calls = kCall.globalMatch(text); calls.hasNext();) {
            const QRegularExpressionMatch call = calls.next();
            const QString list = ArgumentList(text, call.capturedEnd() - 1);
            const QStringList args = SplitArguments(list);
            const QString where = name + QStringLiteral(": ") + call.captured(1);
            if (call.captured(1) == QLatin1String("SetupToolFrame")) {
                // The tool frame's help topic is its last argument.
                if (!args.isEmpty())
                    AddCall(topics, where, args.last(), QString());
            } else if (args.size() == 2) {
                AddCall(topics, where, args[0], args[1]);
            }
        }
        // The tables of topics: the editor's keywords, the range dialog's modes and the options pages.
        static const QRegularExpression kTable(
            QStringLiteral("(kKeywordTopics|kModes|kPageInfo)\\[[^\\]]*\\]\\s*=\\s*\\{(.*?)\\n\\};"),
            QRegularExpression::DotMatchesEverythingOption);
        for (auto tables = kTable.globalMatch(text); tables.hasNext();) {
            const QRegularExpressionMatch table = tables.next();
            const QString kind = table.captured(1);
            if (!name.endsWith(kind == QLatin1String("kKeywordTopics") ? QLatin1String("FormEditChrome.cpp")
                               : kind == QLatin1String("kModes")       ? QLatin1String("FormSelect.cpp")
                                                                       : QLatin1String("FormOptions.cpp")))
                continue;
            static const QRegularExpression kRow(QStringLiteral("\\{([^{}]*)\\}"));
            for (auto rows = kRow.globalMatch(table.captured(2)); rows.hasNext();) {
                const QStringList fields = SplitArguments(rows.next().captured(1));
                // keyword -> topic, title, range title, OK text -> topic, or topic first.
                const int column = table.captured(1) == QLatin1String("kKeywordTopics") ? 1
                                   : table.captured(1) == QLatin1String("kModes")       ? 3
                                                                                        : 0;
                if (column < fields.size())
                    AddCall(topics, name + QStringLiteral(": ") + table.captured(1), fields[column], QString());
            }
        }
    }
    // The range dialog's one anchor belongs to its starting-address mode.
    if (Source(QStringLiteral("Src/document/FormSelect.cpp")).contains(QLatin1String("\"startingaddress\"")))
        topics.anchors[{"UsingHexEditor", "startingaddress"}] = "document/FormSelect.cpp: fHelpAnchor";
    return topics;
}

QString PageUrl(const QString& page)
{
    return QStringLiteral("qthelp://") + QLatin1String(kHelpNamespace) + QStringLiteral("/doc/html/") + page +
           QStringLiteral(".htm");
}

QSet<QString> AnchorsOf(const QByteArray& html)
{
    static const QRegularExpression kAnchor(QStringLiteral("\\b(?:id|name)\\s*=\\s*\"([^\"]*)\""),
                                            QRegularExpression::CaseInsensitiveOption);
    QSet<QString> anchors;
    for (auto it = kAnchor.globalMatch(QString::fromUtf8(html)); it.hasNext();)
        anchors.insert(it.next().captured(1));
    return anchors;
}

class ManualCollection : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString file = QString::fromUtf8(buildpaths::ManualCollectionFile());
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString() << " was not built";
        fEngine = new QHelpEngineCore(file);
        fEngine->setReadOnly(true);
        ASSERT_TRUE(fEngine->setupData()) << fEngine->error().toStdString();
        for (const QUrl& url : fEngine->files(QLatin1String(kHelpNamespace), QString()))
            fFiles.insert(url.toString());
    }
    static void TearDownTestSuite()
    {
        delete fEngine;
        fEngine = nullptr;
    }

    static bool HasPage(const QString& page) { return fFiles.contains(PageUrl(page)); }

    static QHelpEngineCore* fEngine;
    static QSet<QString> fFiles;
};

QHelpEngineCore* ManualCollection::fEngine = nullptr;
QSet<QString> ManualCollection::fFiles;

TEST_F(ManualCollection, EveryTopicTheCodeRequestsHasAPage)
{
    const CodeTopics topics = TopicsFromSources();
    // The scan itself must see the callers: a pattern that stopped matching would pass on nothing.
    for (const char* known : {"Sort", "CheckSum", "Structs", "SelectRange", "OptionsCache", "ArraysDuplicates",
                              "Introduction", "WhatsNew", "Find", "FindInFiles", "FuncTools"})
        EXPECT_TRUE(topics.pages.count(known)) << "the scan of the sources missed " << known;
    EXPECT_GE(topics.pages.size(), 60u);

    std::string missing;
    for (const auto& [topic, where] : topics.pages) {
        if (HasPage(QString::fromStdString(topic)))
            continue;
        missing += "  " + topic + " (" + *where.begin() + (where.size() > 1 ? ", ..." : "") + ")\n";
    }
    EXPECT_TRUE(missing.empty()) << "pages missing from the collection for topics the code requests:\n" << missing;
}

TEST_F(ManualCollection, EveryListedTopicHasAPage)
{
    QStringList missing;
    for (const char* topic : kListedTopics) {
        if (!HasPage(QLatin1String(topic)))
            missing << QLatin1String(topic);
    }
    EXPECT_TRUE(missing.isEmpty()) << "pages missing from the collection: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ManualCollection, EveryAnchorTheCodePassesIsInItsPage)
{
    const CodeTopics topics = TopicsFromSources();
    for (const auto& known : {std::pair<std::string, std::string>{"StatusBar", "managereload"},
                              {"UsingTextEditor", "reload"},
                              {"MenuWindow", "windowlist"},
                              {"ArraysDuplicates", "optimizing"},
                              {"UsingHexEditor", "startingaddress"}})
        EXPECT_TRUE(topics.anchors.count(known))
            << "the scan of the sources missed " << known.first << "#" << known.second;
    for (const auto& [key, where] : topics.anchors) {
        const QByteArray page = fEngine->fileData(QUrl(PageUrl(QString::fromStdString(key.first))));
        EXPECT_TRUE(AnchorsOf(page).contains(QString::fromStdString(key.second)))
            << key.first << ".htm has no anchor \"" << key.second << "\" (" << where << ")";
    }
}

TEST_F(ManualCollection, EveryIdentifierFindsItsEntry)
{
    ASSERT_EQ(gFunctionCount, 390);
    static const char* const kCategoryPages[] = {"FuncInterface", "FuncIO", "FuncMath", "FuncString", "FuncTools"};
    QStringList missing;
    // The entry must lead to the page (and anchor) it names: the generator maps an entry whose page is missing to
    // some other page of the collection.
    auto check = [&](const QString& id, const QString& page, const QString& anchor) {
        const QList<QHelpLink> links = fEngine->documentsForIdentifier(QStringLiteral("ZyqEditor::") + id);
        QUrl url = links.isEmpty() ? QUrl() : links.first().url;
        const QString fragment = url.fragment();
        url.setFragment(QString());
        if (links.size() != 1 || url.toString() != PageUrl(page) || !fFiles.contains(url.toString()) ||
            (!anchor.isEmpty() && fragment != anchor) ||
            (!fragment.isEmpty() && !AnchorsOf(fEngine->fileData(url)).contains(fragment)))
            missing << id + QStringLiteral(" (") +
                           (links.isEmpty() ? QStringLiteral("none") : links.first().url.toString()) + QLatin1Char(')');
    };
    for (int i = 0; i < gFunctionCount; ++i) {
        const QString name = QString::fromLatin1(gFunctionList[i].name);
        ASSERT_TRUE(gFunctionList[i].category >= 0 && gFunctionList[i].category < 5) << name.toStdString();
        check(name, QLatin1String(kCategoryPages[gFunctionList[i].category]), name);
    }
    for (const char* option : kCommandLineOptions)
        check(QStringLiteral("CommandLine::") + QLatin1String(option), QStringLiteral("CommandLine"),
              QLatin1String(option));
    for (const char* id : kSectionIdentifiers)
        check(QLatin1String(id), QString::fromLatin1(id).section(QStringLiteral("::"), 0, 0),
              QString::fromLatin1(id).section(QStringLiteral("::"), 1));
    EXPECT_TRUE(missing.isEmpty()) << "identifiers without their entry: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    // An unknown identifier finds nothing.
    EXPECT_TRUE(fEngine->documentsForIdentifier(QStringLiteral("ZyqEditor::NoSuchFunction")).isEmpty());
}

TEST_F(ManualCollection, EveryLinkInsidePagesResolves)
{
    ASSERT_FALSE(fFiles.isEmpty());
    static const QRegularExpression kHref(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList broken;
    for (const QString& file : std::as_const(fFiles)) {
        const QUrl base(file);
        const QByteArray data = fEngine->fileData(base);
        for (auto it = kHref.globalMatch(QString::fromUtf8(data)); it.hasNext();) {
            const QString href = it.next().captured(1);
            const QUrl link(href);
            // Addresses outside the manual are the pages' own checks.
            if (!link.scheme().isEmpty() && link.scheme() != QLatin1String("qthelp"))
                continue;
            QUrl target = base.resolved(link);
            const QString fragment = target.fragment();
            target.setFragment(QString());
            const QString where = base.fileName() + QStringLiteral(" -> ") + href;
            if (!fFiles.contains(target.toString())) {
                broken << where;
                continue;
            }
            if (!fragment.isEmpty() && !AnchorsOf(fEngine->fileData(target)).contains(fragment))
                broken << where;
        }
    }
    broken.sort();
    EXPECT_TRUE(broken.isEmpty()) << "links to nothing:\n  " << broken.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace
