// The coloured exports of the editor's areas end to end: a document whose template coloured a range red writes
// that range marked in HTML and RTF.

#include "DocumentFixture.h"
#include "RConfig.h"
#include "RExport.h"
#include "RRangeList.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ExportColouredAreas : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
    }
    void TearDown() override
    {
        gConfig = fSavedConfig;
        DocumentFixture::TearDown();
    }
    QByteArray Export(int format, TFormEdit* document)
    {
        const QString out = fDir.Path(QStringLiteral("areas.out"));
        RExport exporter;
        EXPECT_EQ(0, exporter.ExportData(format, out, document->GetFile(), document, 0, 0, 64, 16, 0, 1, 1, 0, 0));
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
};

TEST_F(ExportColouredAreas, TemplateColouredRangeIsMarkedInHtmlAndRtf)
{
    TFormEdit* document = OpenDocument(QByteArray(64, 'a'));
    // Bytes 0x10 to 0x1F on red (0xBBGGRR), black text.
    document->GetTemplateRanges(1)->AddRange(0x10, 0x10, RTextColor(0x000000, 0x0000FF));
    const QByteArray html = Export(RExport::kHtml, document);
    const QByteArray red = "<font style=\"background-color: #FF0000;\">";
    const qsizetype at = html.indexOf(red);
    ASSERT_GE(at, 0) << html.constData();
    EXPECT_EQ(at, html.lastIndexOf(red)) << "one run per area of the row";
    EXPECT_TRUE(html.mid(at + red.size(), 60).startsWith("61 61")) << html.mid(at, 120).constData();

    const QByteArray rtf = Export(RExport::kRtf, document);
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;")) << rtf.left(400).constData();
    EXPECT_TRUE(rtf.contains("\\highlight")) << rtf.constData();
}

} // namespace
