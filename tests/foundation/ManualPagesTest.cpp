// The manual's page sources (docs/manual/html): each page reads as XHTML-compatible HTML with a title and a heading,
// every link inside the manual reaches a page and anchor that exist, and no page points outside the manual or names
// what the pages must not name.

#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct Page
{
    QString title;
    bool hasHeading = false;
    QSet<QString> anchors;
    QStringList links;
    QString text;
    QString error;
};

QString ManualDir()
{
    return QDir(QString::fromUtf8(buildpaths::AreaSources()))
        .absoluteFilePath(QStringLiteral("../../docs/manual/html"));
}

Page ReadPage(const QString& path)
{
    Page page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = QStringLiteral("cannot be read");
        return page;
    }
    QByteArray bytes = file.readAll();
    page.text = QString::fromUtf8(bytes);
    // The HTML 4 document type names no system identifier, which an XML reader requires.
    if (bytes.startsWith("<!DOCTYPE"))
        bytes = bytes.mid(bytes.indexOf('>') + 1);
    QXmlStreamReader xml(bytes);
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.name().toString().toLower();
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const char* key : {"id", "name"}) {
                const QString value = attributes.value(QLatin1String(key)).toString();
                if (!value.isEmpty() && (QLatin1String(key) == QLatin1String("id") || element == QLatin1String("a")))
                    page.anchors.insert(value);
            }
            if (element == QLatin1String("a") && attributes.hasAttribute(QLatin1String("href")))
                page.links << attributes.value(QLatin1String("href")).toString();
            if (element == QLatin1String("h1"))
                page.hasHeading = true;
            if (element == QLatin1String("script"))
                page.error = QStringLiteral("holds a script");
        } else if (xml.isCharacters() && element == QLatin1String("title")) {
            page.title += xml.text().toString().trimmed();
        } else if (xml.isEndElement()) {
            element.clear();
        }
    }
    if (xml.hasError())
        page.error = QStringLiteral("does not parse at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

class ManualPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QDir dir(ManualDir());
        for (const QString& name : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
            fPages.insert(QFileInfo(name).completeBaseName(), ReadPage(dir.filePath(name)));
    }
    static void TearDownTestSuite() { fPages.clear(); }

    static QMap<QString, Page> fPages;
};

QMap<QString, Page> ManualPages::fPages;

TEST_F(ManualPages, EveryPageParsesWithATitleAndAHeading)
{
    ASSERT_TRUE(fPages.contains(QStringLiteral("Introduction"))) << "no pages in " << ManualDir().toStdString();
    for (auto it = fPages.cbegin(); it != fPages.cend(); ++it) {
        EXPECT_TRUE(it->error.isEmpty()) << it.key().toStdString() << ".htm " << it->error.toStdString();
        EXPECT_FALSE(it->title.isEmpty()) << it.key().toStdString() << ".htm has no title";
        EXPECT_TRUE(it->hasHeading) << it.key().toStdString() << ".htm has no h1 heading";
    }
}

// A link is a page of the manual, optionally with an anchor of that page, or an anchor of the page itself.
TEST_F(ManualPages, EveryLinkReachesAPageAndAnchorOfTheManual)
{
    int links = 0;
    for (auto it = fPages.cbegin(); it != fPages.cend(); ++it) {
        for (const QString& link : it->links) {
            ++links;
            const QString where = it.key() + QStringLiteral(".htm links to \"") + link + QLatin1Char('"');
            const qsizetype hash = link.indexOf(QLatin1Char('#'));
            const QString file = hash < 0 ? link : link.left(hash);
            const QString anchor = hash < 0 ? QString() : link.mid(hash + 1);
            QString target = it.key();
            if (!file.isEmpty()) {
                const bool relativePage = file.endsWith(QLatin1String(".htm")) && !file.contains(QLatin1Char('/')) &&
                                          !file.contains(QLatin1Char(':'));
                EXPECT_TRUE(relativePage) << where.toStdString() << ": only pages of this folder";
                if (!relativePage)
                    continue;
                target = file.chopped(4);
            }
            const auto page = fPages.constFind(target);
            const bool found = page != fPages.cend();
            EXPECT_TRUE(found) << where.toStdString() << ": no such page";
            if (found && !anchor.isEmpty()) {
                EXPECT_TRUE(page->anchors.contains(anchor)) << where.toStdString() << ": no such anchor";
            }
        }
    }
    EXPECT_GT(links, fPages.size()) << "the pages hardly link to each other";
}

// The pages are the program's own manual: no address outside it, no reference to documents it is built from.
TEST_F(ManualPages, NoPageNamesAnOutsideAddressOrItsSourceDocuments)
{
    const struct
    {
        const char* pattern;
        const char* what;
    } forbidden[] = {
        {R"(\b(https?|ftp)://)", "a web address"},   {R"(\bwww\.)", "a web address"},
        {R"(\bPart\s+[0-9])", "a numbered section"}, {R"(\bs[p]ec(ification)?s?\b)", "the design documents"},
        {R"(\bsubsystem\b)", "a subsystem"},         {R"(<script\b)", "a script"},
    };
    for (const auto& rule : forbidden) {
        const QRegularExpression expression(QString::fromLatin1(rule.pattern),
                                            QRegularExpression::CaseInsensitiveOption);
        for (auto it = fPages.cbegin(); it != fPages.cend(); ++it) {
            const QRegularExpressionMatch match = expression.match(it->text);
            EXPECT_FALSE(match.hasMatch()) << it.key().toStdString() << ".htm names " << rule.what << ": \""
                                           << match.captured().toStdString() << "\"";
        }
    }
}

// The anchors that the program and the keyword list open directly.
TEST_F(ManualPages, TheAnchorsTheProgramOpensExist)
{
    const struct
    {
        const char* page;
        const char* anchor;
    } anchors[] = {
        {"StatusBar", "managereload"},
        {"UsingTextEditor", "reload"},
        {"UsingHexEditor", "startingaddress"},
        {"MenuWindow", "windowlist"},
        {"ArraysDuplicates", "optimizing"},
        {"TemplateVariables", "Colors"},
        {"TemplateVariables", "Endian"},
        {"TemplateVariables", "Styles"},
        {"CommandLine", "replace"},
        {"CommandLine", "compare"},
        {"CommandLine", "noui"},
        {"CommandLine", "template"},
    };
    for (const auto& mark : anchors) {
        const auto page = fPages.constFind(QLatin1String(mark.page));
        ASSERT_TRUE(page != fPages.cend()) << mark.page << ".htm is missing";
        EXPECT_TRUE(page->anchors.contains(QLatin1String(mark.anchor))) << mark.page << ".htm has no #" << mark.anchor;
    }
}

} // namespace
