// The shipped text templates (Zyq.bt, CPP.bt, PHP.bt, XML.bt, HTML.bt) colour a sample source of their language
// through the real-time highlighting built-ins: keywords, comments, strings and numbers (tags, attributes and values
// for the markup languages) come out in the theme's style colours at the places the sample puts them, comments
// that span lines included, and plain text keeps the document's own colour.

#include "DocumentFixture.h"
#include "FakeDocument.h"
#include "RCompile.h"
#include "REditZyq.h"
#include "RLinefeeds.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "ShippedFiles.h"
#include "TemplateTestDriver.h"

#include <memory>
#include <vector>

namespace shippedhighlight {

// A piece of the sample and the style it must be painted in; style "" is the document's own colour.
struct Mark
{
    const char* text; // the first occurrence at or after the previous mark's place
    const char* style;
};

struct Sample
{
    const char* templateName;
    const char* source;
    std::vector<Mark> marks;
};

const Sample kSamples[] = {
    {"CPP.bt",
     "#include <vector>\n"
     "/* a comment\n   over two lines */\n"
     "int main() {\n"
     "    const char* s = \"text \\\" quoted\";\n"
     "    return 0x1F + 42; // done\n"
     "}\n",
     {{"#include", "constant"},
      {"a comment", "comment"},
      {"over two", "comment"},
      {"int", "type"},
      {"main", ""},
      {"const", "keyword"},
      {"\"text", "string"},
      {"quoted\"", "string"},
      {"return", "keyword"},
      {"0x1F", "number"},
      {"42", "number"},
      {"// done", "comment"}}},
    {"Zyq.bt",
     "// a template\n"
     "typedef struct {\n"
     "    uint size;\n"
     "    char name[8];\n"
     "} HEAD;\n"
     "local int x = 16;\n"
     "Printf(\"%d\", x);\n",
     {{"// a template", "comment"},
      {"typedef", "keyword"},
      {"struct", "keyword"},
      {"uint", "type"},
      {"size", ""},
      {"char", "type"},
      {"8", "number"},
      {"local", "keyword"},
      {"int", "type"},
      {"16", "number"},
      {"Printf", ""},
      {"\"%d\"", "string"}}},
    {"PHP.bt",
     "<html><!-- page -->\n"
     "<?php\n"
     "function total($items) { # a sum\n"
     "    /* sum\n       them */ return count($items) * 2.5;\n"
     "    echo 'done';\n"
     "?>\n"
     "<b class=\"x\">bold</b>\n",
     {{"html", "tag.name"},
      {"<!-- page -->", "tag.comment"},
      {"<?php", "tag.php"},
      {"function", "keyword"},
      {"total", ""},
      {"$items", "php.variable"},
      {"# a sum", "comment"},
      {"sum", "comment"},
      {"them */", "comment"},
      {"return", "keyword"},
      {"2.5", "number"},
      {"echo", "keyword"},
      {"'done'", "string"},
      {"?>", "tag.php"},
      {"b", "tag.name"},
      {"class", "tag.attribute"},
      {"\"x\"", "tag.string"},
      {"bold", ""}}},
    {"XML.bt",
     "<?xml version=\"1.0\"?>\n"
     "<!-- two\n lines -->\n"
     "<item id='7' size=12>a &amp; b<![CDATA[ <raw> ]]></item>\n",
     {{"xml", "tag.name"},
      {"version", "tag.attribute"},
      {"\"1.0\"", "tag.string"},
      {"two", "tag.comment"},
      {"lines -->", "tag.comment"},
      {"<", "tag.base"},
      {"item", "tag.name"},
      {"id", "tag.attribute"},
      {"'7'", "tag.string"},
      {"12", "number"},
      {"a", ""},
      {"&amp;", "constant"},
      {"<raw>", "tag.data"},
      {"item", "tag.name"}}},
    {"HTML.bt",
     "<!DOCTYPE html>\n"
     "<p width=100>Fish &amp; chips<!-- note --></p>\n"
     "<script type=\"text/javascript\">\n"
     "var n = 3; // three\n"
     "if (n) { s = \"yes\"; }\n"
     "</script>\n",
     {{"DOCTYPE", "tag.name"},
      {"p", "tag.name"},
      {"width", "tag.attribute"},
      {"100", "number"},
      {"Fish", ""},
      {"&amp;", "constant"},
      {"<!-- note -->", "tag.comment"},
      {"script", "tag.name"},
      {"\"text/javascript\"", "tag.string"},
      {"var", "keyword"},
      {"3", "number"},
      {"// three", "comment"},
      {"if", "keyword"},
      {"\"yes\"", "string"},
      {"script", "tag.name"}}},
};

class ShippedTemplatesHighlight : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The style colours reach the highlighting built-ins through the theme's lookups, as in the program.
        R_InstallThemeLookups();
        fDriver = std::make_unique<TemplateTestDriver>();
    }
    void TearDown() override
    {
        if (fDocument)
            fDocument->SetTemplate(nullptr);
        fRun.reset();
        fDriver.reset();
        DocumentFixture::TearDown();
    }

    // The sample as a text document whose template, the shipped one, has run.
    void Open(const Sample& sample)
    {
        if (fDocument)
            fDocument->SetTemplate(nullptr);
        fDocument = OpenDocument(QByteArray(sample.source), 1);
        for (REditZyq* editor : {fDocument->GetMainEditor(), fDocument->GetSplitEditor()})
            editor->SetCharSetID(kAnsiSet);
        auto* index = new RLinefeeds(fDocument->GetFile(), kAnsiSet, 0, 0);
        ASSERT_EQ(1, index->ScanForLinefeeds(0, fDocument->GetFile()->GetSize(), -1));
        fDocument->SetLinefeeds(index);
        fRun = std::make_unique<RCompile>();
        fRun->cached = 1;
        fRun->connect = &fDriver->bridge;
        const QByteArray source = shipped::NewestSource(QLatin1String(sample.templateName));
        ASSERT_FALSE(source.isEmpty()) << sample.templateName;
        const QString path = fDriver->AddFile(QLatin1String(sample.templateName), source);
        ScopedDocumentList list({fDocument});
        ASSERT_EQ(fRun->Compile(path, 0, path, fDocument, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0), 0);
        ASSERT_EQ(fRun->Start(), 0) << fDriver->receiver.PlainOutput().toStdString();
        fDocument->SetTemplate(fRun.get());
    }

    std::vector<RTextColor> PaintAll() const
    {
        const Rint64 size = fDocument->GetFile()->GetSize();
        std::vector<uchar> bytes(static_cast<size_t>(size));
        fDocument->GetFile()->ReadBytes(0, size, bytes.data(), 1);
        std::vector<RTextColor> colors(static_cast<size_t>(size));
        fDocument->ApplyColors(0, size, bytes.data(), colors.data());
        return colors;
    }

    // Each mark's characters in its style's colour, and plain marks in the document's own colour.
    void ExpectMarks(const Sample& sample) const
    {
        EXPECT_TRUE(fDriver->receiver.errorLines.empty()) << fDriver->receiver.PlainOutput().toStdString();
        const std::vector<RTextColor> colors = PaintAll();
        const QByteArray text(sample.source);
        // The document's own colour: what the first plain mark gets.
        RColor plain = RColor(-1);
        for (const Mark& mark : sample.marks) {
            if (!*mark.style) {
                plain = colors[size_t(text.indexOf(mark.text))].fore;
                break;
            }
        }
        qsizetype from = 0;
        for (const Mark& mark : sample.marks) {
            const qsizetype at = text.indexOf(mark.text, from);
            ASSERT_GE(at, 0) << mark.text;
            const RSyntaxStyle* style = *mark.style ? gTheme->FindSyntaxStyle(QLatin1String(mark.style)) : nullptr;
            ASSERT_TRUE(style || !*mark.style) << mark.style;
            const RColor wanted = style ? style->fColor.fore : plain;
            if (style) {
                EXPECT_NE(wanted, plain) << mark.style << ": the style must stand out for the check to mean anything";
            }
            for (qsizetype i = at; i < at + qsizetype(strlen(mark.text)); ++i)
                EXPECT_EQ(colors[size_t(i)].fore, wanted) << mark.text << " at " << i << " in " << mark.style;
            from = at + 1;
        }
    }

    std::unique_ptr<TemplateTestDriver> fDriver;
    std::unique_ptr<RCompile> fRun;
    TFormEdit* fDocument = nullptr;
};

} // namespace shippedhighlight

using namespace shippedhighlight;

TEST_F(ShippedTemplatesHighlight, ColoursEachLanguagesSampleAtItsPlaces)
{
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.templateName);
        ASSERT_NO_FATAL_FAILURE(Open(sample));
        ExpectMarks(sample);
    }
}
