// The file bar's list pop-up: the entry language, the current entry, what a choice hands on, the command buttons
// per mode, the pressed look of the opening button, and the per-mode sizes in the configuration file.

#include "FormFileBarList.h"
#include "RCenterElideDelegate.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class FileBarList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::copy(std::begin(TFormFileBarList::kInitialWidths), std::end(TFormFileBarList::kInitialWidths),
                  TFormFileBarList::fSavedWidths);
        std::copy(std::begin(TFormFileBarList::kInitialHeights), std::end(TFormFileBarList::kInitialHeights),
                  TFormFileBarList::fSavedHeights);
        fWindow.resize(400, 300);
        fButton = new QToolButton(&fWindow);
        fButton->setGeometry(10, 10, 60, 20);
        fWindow.show();
        fList = std::make_unique<TFormFileBarList>(&fWindow, Qt::Popup);
        TFormFileBarList::fReceiver = [this](QWidget* document, int mode, const QString& value) {
            chosen.push_back({document, mode, value});
        };
        TFormFileBarList::fMarkAnchor = [this](QWidget* anchor, int on) { marks.push_back({anchor, on}); };
    }

    void TearDown() override
    {
        fList.reset();
        TFormFileBarList::fReceiver = nullptr;
        TFormFileBarList::fMarkAnchor = nullptr;
        TFormFileBarList::fButtonAction = nullptr;
    }

    // The list as "header/entry" lines in tree order; entries indented under their header.
    QStringList Shape() const
    {
        QStringList lines;
        for (QTreeWidgetItemIterator it(fList->ListInspector); *it; ++it)
            lines << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0) +
                         (TFormFileBarList::IsHeader(*it) ? QStringLiteral("/") : QString());
        return lines;
    }

    QTreeWidgetItem* Item(const QString& text) const
    {
        for (QTreeWidgetItemIterator it(fList->ListInspector); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    struct Choice
    {
        QWidget* document;
        int mode;
        QString value;
    };
    std::vector<Choice> chosen;
    std::vector<std::pair<QWidget*, int>> marks;
    QWidget fWindow;
    QWidget fDocument;
    QToolButton* fButton = nullptr;
    std::unique_ptr<TFormFileBarList> fList;
};

TEST_F(FileBarList, EntryLanguageBuildsGroupsInOrderAndSorted)
{
    const struct
    {
        const char* name;
        QStringList entries;
        QStringList shape;
    } cases[] = {
        {"sorted group keeps its header in place",
         {"<Run on File", "/d/zeta.bin", "/d/alpha.bin", "!>", "<Other", "b", "a", ">"},
         {"Run on File/", "  alpha.bin", "  zeta.bin", "Other/", "  b", "  a"}},
        {"entries before any header stand at top level",
         {"top", "<G", "x", ">", "after"},
         {"top", "G/", "  x", "after"}},
        {"a header without entries is an empty group", {"<Empty", ">", "<Full", "y", ">"}, {"Empty/", "Full/", "  y"}},
        {"!> without an open group does nothing", {"!>", "b", "a"}, {"b", "a"}},
        {"a brace opens a group of syntax names", {"{Syntax", "C&&++", ">"}, {"Syntax/", "  C++"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fList->Display(TFormFileBarList::kModeTemplate, &fDocument, fButton, nullptr, QString(), c.entries, 0, 0);
        EXPECT_EQ(Shape(), c.shape);
        fList->hide();
    }
}

TEST_F(FileBarList, CurrentEntryAndWhatAChoiceHandsOn)
{
    // Navigation: the current text is a position; the value is "Nav:" and the position.
    fList->Display(TFormFileBarList::kModeNavigation, nullptr, fButton, nullptr, QStringLiteral("2"),
                   {"first", "second", "third", "fourth"}, 0, 0);
    ASSERT_TRUE(fList->ListInspector->currentItem());
    EXPECT_EQ(fList->ListInspector->currentItem()->text(0), QStringLiteral("third"));
    EXPECT_TRUE(fList->GetDelegate()->elideMiddle);
    fList->on_ListInspector_itemActivated(fList->ListInspector->currentItem(), 0);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].value, QStringLiteral("Nav:2"));
    EXPECT_FALSE(fList->isVisible());

    // Navigation lines begin with file names, which may look like group marks: each stays one line at its place.
    fList->Display(TFormFileBarList::kModeNavigation, nullptr, fButton, nullptr, QStringLiteral("3"),
                   {"<a>.bin(0h):  00", "{b.bin(1h):  01", ">c.bin(2h):  02", "!>d.bin(3h):  03"}, 0, 0);
    EXPECT_EQ(Shape(), (QStringList{"<a>.bin(0h):  00", "{b.bin(1h):  01", ">c.bin(2h):  02", "!>d.bin(3h):  03"}));
    ASSERT_TRUE(fList->ListInspector->currentItem());
    fList->on_ListInspector_itemActivated(fList->ListInspector->currentItem(), 0);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].value, QStringLiteral("Nav:3"));

    // A plain name gets no user value: its shown text is handed on; a path hands on the path; a syntax its prefix.
    fList->Display(TFormFileBarList::kModeSyntax, &fDocument, fButton, nullptr, QStringLiteral("/t/hdr.bt"),
                   {"{Syntax (Tree-sitter)", "C&&++", ">", "<Templates", "Plain", "/t/hdr.bt", ">"}, 0, 0);
    EXPECT_FALSE(fList->GetDelegate()->elideMiddle);
    EXPECT_EQ(fList->ListInspector->currentItem(), Item(QStringLiteral("hdr.bt")));
    chosen.clear();
    for (const char* text : {"Plain", "hdr.bt", "C++"})
        fList->on_ListInspector_itemClicked(Item(QString::fromLatin1(text)), 0);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].value, QStringLiteral("Plain"));
    EXPECT_TRUE(Item(QStringLiteral("Plain"))->data(0, Qt::UserRole).isNull());
    EXPECT_EQ(chosen[1].value, QStringLiteral("/t/hdr.bt"));
    EXPECT_EQ(chosen[2].value, QStringLiteral("*syntax:C&&++"));
    EXPECT_EQ(chosen[2].document, &fDocument);
    EXPECT_EQ(chosen[2].mode, TFormFileBarList::kModeSyntax);
}

TEST_F(FileBarList, HeaderClicksAndEmptyListsDoNothing)
{
    fList->Display(TFormFileBarList::kModeScript, &fDocument, fButton, nullptr, QString(), {"<Installed", "a", ">"}, 0,
                   0);
    fList->on_ListInspector_itemClicked(Item(QStringLiteral("Installed")), 0);
    fList->on_ListInspector_itemActivated(Item(QStringLiteral("Installed")), 0);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(fList->isVisible());
    fList->hide();

    marks.clear();
    fList->Display(TFormFileBarList::kModeScript, &fDocument, fButton, nullptr, QString(), {}, 0, 0);
    EXPECT_FALSE(fList->isVisible());
    EXPECT_TRUE(marks.empty()) << "the button is not shown pressed";
}

TEST_F(FileBarList, OpeningButtonLooksPressedAndItsPressClosesTheList)
{
    fList->Display(TFormFileBarList::kModeScript, &fDocument, fButton, nullptr, QString(), {"a"}, 0, 0);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], std::make_pair(static_cast<QWidget*>(fButton), 1));
    // Placed under the button at the mode's size.
    EXPECT_EQ(fList->size(), QSize(180, 300));
    EXPECT_EQ(fList->geometry().top(), fButton->mapToGlobal(QPoint(0, 0)).y() + fButton->height());

    const QPoint inside = fButton->mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, fList->mapFromGlobal(inside), fList->mapFromGlobal(inside), inside,
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(fList.get(), &press))
        << "the press is swallowed, so the button does not open the list anew";
    QTRY_VERIFY_WITH_TIMEOUT(!fList->isVisible(), 5000);
    EXPECT_EQ(marks.back(), std::make_pair(static_cast<QWidget*>(fButton), 0));
}

TEST_F(FileBarList, ButtonsPerModeTakeTheirCommands)
{
    std::vector<std::unique_ptr<QAction>> actions;
    TFormFileBarList::fButtonAction = [&](int mode, int button, int flag) {
        actions.push_back(std::make_unique<QAction>(QStringLiteral("%1.%2.%3").arg(mode).arg(button).arg(flag)));
        return actions.back().get();
    };
    const struct
    {
        int mode;
        bool document;
        int flag;
        QString shown;
    } cases[] = {{0, true, 0, "0.0.0 0.1.0 0.2.0 0.3.0"},
                 {1, false, 0, "1.0.0 1.1.0 1.2.0 1.3.0 1.4.0"},
                 {2, true, 0, "2.0.0 2.1.0 2.2.0 2.3.0 2.4.0 2.5.0"},
                 {2, false, 0, "2.0.0 2.1.0 2.2.0 2.3.0 2.4.0"},
                 {3, true, 1, "3.0.1"},
                 {4, true, 0, "4.0.0 4.1.0 4.2.0"},
                 {5, true, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fList->Display(c.mode, c.document ? &fDocument : nullptr, fButton, nullptr, QString(), {"x"}, c.flag, 0);
        QStringList shown;
        for (QToolButton* button :
             {fList->Button1, fList->Button2, fList->Button3, fList->Button4, fList->Button5, fList->Button6})
            if (button->isVisibleTo(fList.get()))
                shown << button->defaultAction()->text();
        EXPECT_EQ(shown.join(QLatin1Char(' ')), c.shown);
        fList->hide();
    }
}

TEST_F(FileBarList, SizesPerModeSurviveWriteAndRead)
{
    fList->Display(TFormFileBarList::kModeTemplate, &fDocument, fButton, nullptr, QString(), {"x"}, 0, 0);
    fList->resize(250, 410);
    fList->hide();
    EXPECT_EQ(TFormFileBarList::fSavedWidths[2], 250);
    EXPECT_EQ(TFormFileBarList::fSavedHeights[2], 410);

    MemStream out;
    ASSERT_EQ(TFormFileBarList::WriteOptions(out.f(), 17013), 0);
    TFormFileBarList::fSavedWidths[2] = 1;
    MemStream in(out.Bytes());
    ASSERT_EQ(TFormFileBarList::ReadOptions(in.f(), 17013), 0);
    EXPECT_EQ(TFormFileBarList::fSavedWidths[2], 250);
    EXPECT_EQ(TFormFileBarList::fSavedHeights[2], 410);
    EXPECT_EQ(TFormFileBarList::fSavedWidths[5], 310);

    fList->Display(TFormFileBarList::kModeTemplate, &fDocument, fButton, nullptr, QString(), {"x"}, 0, 0);
    EXPECT_EQ(fList->size(), QSize(250, 410));
}

QByteArray Ints(std::initializer_list<int> values)
{
    MemStream out;
    for (int value : values)
        fwrite(&value, 4, 1, out.f());
    return out.Bytes();
}

TEST_F(FileBarList, ReadingOldAndDamagedSizeRecords)
{
    // Version 16000 holds five pairs: modes 0 to 4; the navigation list keeps its own size.
    MemStream old(Ints({11, 21, 12, 22, 13, 23, 14, 24, 15, 25}));
    ASSERT_EQ(TFormFileBarList::ReadOptions(old.f(), 16000), 0);
    for (int mode = 0; mode < 5; ++mode) {
        EXPECT_EQ(TFormFileBarList::fSavedWidths[mode], 11 + mode);
        EXPECT_EQ(TFormFileBarList::fSavedHeights[mode], 21 + mode);
    }
    EXPECT_EQ(TFormFileBarList::fSavedWidths[5], 310);
    EXPECT_EQ(TFormFileBarList::fSavedHeights[5], 300);

    // A count of a million with seven pairs behind it: what the bytes hold is read, six are kept, and the stream
    // ends where the bytes do.
    QByteArray damaged = Ints({1000000});
    for (int i = 0; i < 7; ++i)
        damaged += Ints({100 + i, 200 + i});
    MemStream big(damaged);
    TFormFileBarList::ReadOptions(big.f(), 17013);
    EXPECT_EQ(std::ftell(big.f()), long(damaged.size()));
    EXPECT_EQ(TFormFileBarList::fSavedWidths[5], 105);
    EXPECT_EQ(TFormFileBarList::fSavedHeights[0], 200);

    // Sizes below 1 would make an invisible list: the mode's first size stands in.
    MemStream zero(Ints({6, 0, 0, -5, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    ASSERT_EQ(TFormFileBarList::ReadOptions(zero.f(), 17013), 0);
    EXPECT_EQ(TFormFileBarList::fSavedWidths[0], 120);
    EXPECT_EQ(TFormFileBarList::fSavedHeights[0], 240);
    EXPECT_EQ(TFormFileBarList::fSavedWidths[1], 180);
    EXPECT_EQ(TFormFileBarList::fSavedHeights[1], 40);
}

} // namespace
