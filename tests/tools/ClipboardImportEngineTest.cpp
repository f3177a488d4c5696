// The clipboard's paste-from commands with the real import engine behind the data layer's hook.

#include "RImport.h"
#include "data/ClipboardFixture.h"

namespace {

class ImportFormatsClipboard : public ClipboardFixture
{
protected:
    void SetUp() override
    {
        ClipboardFixture::SetUp();
        RImport::Install();
    }
    void TearDown() override
    {
        RImport::Uninstall();
        ClipboardFixture::TearDown();
    }

    QByteArray Decode(const QByteArray& text, int format)
    {
        std::unique_ptr<RFile> file(fClipboard->ClipboardImportData(
            nullptr, reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()), format));
        if (!file)
            return "none";
        QByteArray bytes(int(file->GetSize()), '\0');
        if (!bytes.isEmpty())
            file->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

TEST_F(ImportFormatsClipboard, PasteFromDecodesEachFormat)
{
    struct Case
    {
        int format;
        QByteArray text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {0, "DE AD BE EF", QByteArray::fromHex("DEADBEEF")},
        {3, "{ 0x01, 0x02 }", QByteArray::fromHex("0102")},
        {4, ":02000000ABCD86\n:00000001FF\n", QByteArray::fromHex("ABCD")},
        {6, "SGVsbG8=", "Hello"},
        {0, "zz qq", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.bytes, Decode(c.text, c.format));
    }
}

} // namespace
