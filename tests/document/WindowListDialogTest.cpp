// The window list and the run choosers: titles and lists by mode, the offset and size fields, what is refused, the
// window list's save and close, and the option record with old and damaged files.

#include "ChromeFixture.h"
#include "FormWindowList.h"
#include "MessagesTestSupport.h"
#include "RScript.h"
#include "RSettingsStream.h"
#include "RTemplate.h"
#include "TestFiles.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

class WindowListDialog : public ChromeFixture
{
protected:
    void SetUp() override
    {
        ChromeFixture::SetUp();
        TFormWindowList::fOptions.offsetHistory.Clear();
        TFormWindowList::fOptions.sizeHistory.Clear();
        fList = std::make_unique<TFormWindowList>();
    }

    void TearDown() override
    {
        fList.reset();
        ChromeFixture::TearDown();
    }

    // The tree as lines, "/" after a header, entries under a header indented.
    QStringList Shape() const
    {
        QStringList lines;
        for (QTreeWidgetItemIterator it(fList->TreeFiles); *it; ++it)
            lines << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0) +
                         (TFormWindowList::IsHeader(*it) ? QStringLiteral("/") : QString());
        return lines;
    }

    QTreeWidgetItem* Item(const QString& text) const
    {
        for (QTreeWidgetItemIterator it(fList->TreeFiles); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    std::unique_ptr<TFormWindowList> fList;
};

TEST_F(WindowListDialog, TitlesAndListsByMode)
{
    auto* script = new RScript;
    script->name = QStringLiteral("Poke");
    fConfig.fScripts.Add(script);
    auto* installed = new RTemplate;
    installed->fName = QStringLiteral("Hdr");
    fConfig.fTemplates.Add(installed);

    TFormEdit* data = Open(kHex, QStringLiteral("b.bin"));
    TFormEdit* other = Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* source = Open(kTemplate, QStringLiteral("t.bt"));
    fConfig.fRecentFiles.Add(source->GetFilename());
    fConfig.fRecentFiles.Add(fDir.Path(QStringLiteral("old.bt")));
    source->SetFileTarget(other->GetFilename(), 1, other);

    gEdit = data;
    const struct
    {
        int mode;
        TFormEdit* active;
        QString title;
        QStringList shape;
        QString current;
        QString activate;
    } cases[] = {
        {0, data, "Window List", {"a.bin", "b.bin", "t.bt"}, "a.bin", "&Activate"},
        {1, data, "Select Script to run on 'b.bin':", {"Installed Scripts/", "  Poke"}, "Poke", "&Run"},
        {2,
         data,
         "Select Template to run on 'b.bin':",
         {"Open Templates/", "  t.bt", "Installed Templates/", "  Hdr", "Recent Templates/", "  old.bt"},
         "t.bt",
         "&Run"},
        {3,
         data,
         "Select File to run Script 'b.bin' on",
         {"Run on File/", "  b.bin", "  a.bin", "  t.bt"},
         "a.bin",
         "&Run"},
        {4, source, "Select File to run Template 't.bt' on:", {"Run on File/", "  a.bin", "  b.bin"}, "a.bin", "&Run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        gEdit = c.active;
        fList->Setup(c.mode, 0, 0);
        EXPECT_EQ(fList->windowTitle(), c.title);
        QStringList shape = Shape();
        if (c.mode == 3)
            std::sort(shape.begin() + 1, shape.end());
        QStringList expected = c.shape;
        if (c.mode == 3)
            std::sort(expected.begin() + 1, expected.end());
        EXPECT_EQ(shape, expected);
        ASSERT_TRUE(fList->TreeFiles->currentItem());
        EXPECT_EQ(fList->TreeFiles->currentItem()->text(0), c.current);
        EXPECT_EQ(fList->ActivateButton()->text(), c.activate);
        EXPECT_EQ(fList->SaveButton()->isVisibleTo(fList.get()), c.mode == 0);
        EXPECT_EQ(fList->CheckOffset->isVisibleTo(fList.get()), c.mode == 2 || c.mode == 4);
    }
}

TEST_F(WindowListDialog, OffsetAndSizeFromTheSelection)
{
    TFormEdit* data = Open(kHex, QStringLiteral("b.bin"), QByteArray(0x2000, 'x'));
    gEdit = data;
    data->SetSelection(0x1000, 0x10, 0, 0, 0);
    fList->Setup(2, 1, 0);
    EXPECT_EQ(fList->ComboOffset->currentText(), QStringLiteral("0x1000"));
    EXPECT_EQ(fList->ComboSize->currentText(), QStringLiteral("0x10"));
    EXPECT_EQ(fList->CheckOffset->text(), QStringLiteral("Run at Offset:"));
    EXPECT_TRUE(fList->ComboOffset->isVisibleTo(fList.get()));
    EXPECT_EQ(fList->ButtonGrabOffset->toolTip(), QStringLiteral("Get Selection Start"));

    fList->CheckOffset->click();
    EXPECT_EQ(fList->CheckOffset->text(), QStringLiteral("Run at Offset"));
    for (QWidget* widget : std::initializer_list<QWidget*>{fList->ComboOffset, fList->ComboSize, fList->CheckSize,
                                                           fList->ButtonGrabOffset, fList->ButtonGrabSize})
        EXPECT_FALSE(widget->isVisibleTo(fList.get())) << widget->objectName().toStdString();
    fList->CheckOffset->click();
    EXPECT_EQ(fList->CheckOffset->text(), QStringLiteral("Run at Offset:"));
}

TEST_F(WindowListDialog, RefusedOffsetsAndSizes)
{
    auto* installed = new RTemplate;
    installed->fName = QStringLiteral("Hdr");
    fConfig.fTemplates.Add(installed);
    TFormEdit* data = Open(kHex, QStringLiteral("b.bin"), QByteArray(64, 'x'));
    gEdit = data;
    const struct
    {
        const char* offset;
        bool limit;
        const char* size;
        const char* message;
        Rint64 gotOffset;
        Rint64 gotLimit;
    } cases[] = {
        {"zz", false, "", "Please enter a valid offset.", -1, 0},
        {"-5", false, "", "Please enter a valid offset.", -1, 0},
        {"4", true, "0", "Please enter a valid size limit.", 4, -1},
        {"4", true, "", nullptr, 4, 0},
        {"0x10", true, "8", nullptr, 16, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offset) + "/" + c.size);
        fList->Setup(2, 1, 0);
        fList->CheckSize->setChecked(c.limit);
        fList->UpdateOffsetWidgetStates();
        fList->ComboOffset->setEditText(QString::fromLatin1(c.offset));
        fList->ComboSize->setEditText(QString::fromLatin1(c.size));
        fList->TreeFiles->setCurrentItem(Item(QStringLiteral("Hdr")));
        EXPECT_EQ(fList->GetOffset(), c.gotOffset);
        EXPECT_EQ(fList->GetLimitSize(), c.gotLimit);
        fList->show();
        BoxCloser boxes;
        fList->ActivateButton()->click();
        if (c.message) {
            QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 1, 5000);
            EXPECT_TRUE(boxes.seen[0].text.contains(QString::fromLatin1(c.message)))
                << boxes.seen[0].text.toStdString();
            EXPECT_TRUE(fList->isVisible());
            fList->hide();
        } else {
            EXPECT_FALSE(fList->isVisible());
            EXPECT_EQ(fList->result(), int(QDialog::Accepted));
            EXPECT_EQ(fList->GetOffsetStr(), QString::fromLatin1(c.offset));
        }
    }
    // Activate on a header refuses too.
    fList->Setup(2, 0, 0);
    fList->TreeFiles->setCurrentItem(Item(QStringLiteral("Installed Templates")));
    fList->show();
    BoxCloser boxes;
    fList->ActivateButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 1, 5000);
    EXPECT_TRUE(boxes.seen[0].text.contains(QStringLiteral("Please select a file from the list.")));
    fList->hide();
}

TEST_F(WindowListDialog, WindowListSavesAndClosesTheSelectedDocuments)
{
    TFormEdit* first = Open(kHex, QStringLiteral("a.bin"));
    TFormEdit* second = Open(kHex, QStringLiteral("b.bin"));
    gEdit = first;
    fList->Setup(0, 0, 0);
    fList->TreeFiles->selectAll();
    EXPECT_FALSE(fList->ActivateButton()->isEnabled());
    EXPECT_TRUE(fList->SaveButton()->isEnabled());
    EXPECT_TRUE(fList->CloseButton()->isEnabled());
    fList->show();
    fList->SaveButton()->click();
    EXPECT_EQ(fChrome.saved, (std::vector<TFormEdit*>{first, second}));
    fList->CloseButton()->click();
    EXPECT_EQ(fChrome.closed.size(), 2u);
    EXPECT_EQ(fList->TreeFiles->topLevelItemCount(), 0);
    EXPECT_TRUE(fList->isVisible()) << "the dialog stays";
    fList->hide();
}

TEST_F(WindowListDialog, AcceptedChoiceIsReadBack)
{
    TFormEdit* data = Open(kHex, QStringLiteral("b.bin"));
    TFormEdit* other = Open(kHex, QStringLiteral("a.bin"));
    gEdit = data;
    fList->Setup(0, 0, 0);
    QTimer::singleShot(0, fList.get(), [this] {
        fList->TreeFiles->clearSelection();
        fList->TreeFiles->setCurrentItem(Item(QStringLiteral("a.bin")));
        fList->ActivateButton()->click();
    });
    ASSERT_EQ(fList->Exec(), 1);
    EXPECT_EQ(fList->GetSelectedEdit(), other);
    EXPECT_EQ(fList->GetSelectedFilename(), other->GetFilename());
}

QByteArray Ints(std::initializer_list<int> values)
{
    MemStream out;
    for (int value : values)
        R_WriteInt(value, out.f());
    return out.Bytes();
}

TEST_F(WindowListDialog, OptionRecordByVersionAndDamage)
{
    TFormWindowListOptions options;
    options.offsetHistory.Add(QStringLiteral("0x10"));
    options.sizeHistory.Add(QStringLiteral("8"));
    options.width = 500;
    MemStream out;
    ASSERT_EQ(options.WriteOptions(out.f(), 17013), 0);

    const struct
    {
        int version;
        int width;
        int offsets;
    } cases[] = {{8015, 0, 0}, {11011, 500, 0}, {11012, 500, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TFormWindowListOptions read;
        MemStream in(out.Bytes());
        EXPECT_EQ(read.ReadOptions(in.f(), c.version), 0);
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.offsetHistory.GetCount(), c.offsets);
    }

    // A history claiming more entries than the bytes left is refused without reading it.
    TFormWindowListOptions damaged;
    MemStream in(Ints({1, 2, 3, 4, 1000000, 5}));
    EXPECT_EQ(damaged.ReadOptions(in.f(), 17013), -1);
    EXPECT_EQ(damaged.offsetHistory.GetCount(), 0);
    EXPECT_EQ(damaged.width, 1);
}

} // namespace
