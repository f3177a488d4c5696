// A list page over its form, its working copies and a recording stand-in for the dialog's list machinery: what the
// page asks of that machinery, and in which order against the working list it replaces.

#include "ConfigFixture.h"
#include "EntryListFill.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RHighlight.h"
#include "ROptionsCopies.h"
#include "ROptionsEntryLists.h"
#include "ROptionsListPage.h"
#include "ROptionsPageIndex.h"
#include "ui_FormOptions.h"

#include <QDialog>
#include <vector>

namespace {

struct AloneListKind
{
    const char* label;
    int kind;
    RList RConfig::*configList;
    RList ROptionsCopies::*working;
};

void PrintTo(const AloneListKind& c, std::ostream* os)
{
    *os << c.label;
}

const AloneListKind kAloneListKinds[] = {
    {"Programs", ROptionsPageIndex::kListExternal, &RConfig::fExternals, &ROptionsCopies::fExternals},
    {"Highlights", ROptionsPageIndex::kListHighlight, &RConfig::fHighlights, &ROptionsCopies::fHighlights},
};

// Records each call with the size the working list had when it came.
class RecordingEntryLists : public ROptionsEntryLists
{
public:
    explicit RecordingEntryLists(const RList& working) : fWorking(working) {}

    int GetListSize(int) override { return fWorking.GetCount(); }
    QString GetListItem(int kind, int index, int, int) override
    {
        if (index < 0 || index >= fWorking.GetCount())
            return QString();
        if (kind == ROptionsPageIndex::kListExternal)
            return static_cast<const RExternal*>(fWorking.Get(index))->fName;
        return static_cast<const RHighlight*>(fWorking.Get(index))->fName;
    }
    void FillList(int) override { Note("fill"); }
    void SetSelectedItem(int, int index) override { Note("select " + QString::number(index)); }
    void ClearSelectedEntry(int) override { Note("clear"); }
    void FollowCharSets() override { Note("sets"); }
    void FollowListReset(int) override { Note("follow"); }

    QStringList calls;

private:
    void Note(const QString& call) { calls << call + QStringLiteral(" @") + QString::number(fWorking.GetCount()); }

    const RList& fWorking;
};

class OptionsListPageAlone : public ConfigFixture, public ::testing::WithParamInterface<AloneListKind>
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        fForm.setupUi(&fHost);
    }
    void TearDown() override
    {
        FillEntryList(Kind().kind, Working(), {});
        ConfigFixture::TearDown();
    }

    const AloneListKind& Kind() const { return GetParam(); }
    RList& Working() { return fCopies.*(Kind().working); }

    QDialog fHost;
    Ui_FormOptions fForm;
    ROptionsCopies fCopies;
    RecordingEntryLists fLists{fCopies.*(GetParam().working)};
    ROptionsListPage fPage{fForm, fCopies, fLists, GetParam().kind};
};

TEST_P(OptionsListPageAlone, TheShownEntryIsForgottenBeforeTheWorkingListChanges)
{
    FillEntryList(Kind().kind, Working(), {"Old1", "Old2", "Old3"});
    FillEntryList(Kind().kind, (*fConfig).*(Kind().configList), {"New1", "New2"});
    fPage.Load(*fConfig);
    EXPECT_EQ(fLists.calls, QStringList({"clear @3", "clear @2", "fill @2", "select 0 @2"}));

    // A reset shows the built-in list first; the toolbars, menus and trees that name entries follow it after.
    fLists.calls.clear();
    fPage.Reset();
    const int builtIn = Working().GetCount();
    const QString at = QStringLiteral(" @") + QString::number(builtIn);
    EXPECT_EQ(fLists.calls, QStringList({"clear @2", "clear" + at, "fill" + at, "select 0" + at, "follow" + at}));
}

TEST_P(OptionsListPageAlone, NameChecksSelectTheEntryTheyFailOn)
{
    const bool programs = Kind().kind == ROptionsPageIndex::kListExternal;
    const QString one = programs ? QStringLiteral("A Program") : QStringLiteral("A Highlight");
    const QString plural = programs ? QStringLiteral("programs") : QStringLiteral("highlights");
    const struct
    {
        std::vector<const char*> names;
        int selected;
        QString message;
    } cases[] = {
        {{"A", "B"}, -1, QString()},
        {{"A", ""}, 1, one + " exists with no name."},
        {{"A", "B", "A"}, 2, "Two " + plural + " exists with the same name 'A'."},
        // Names compare as stored: an accelerator makes them differ.
        {{"A", "&A"}, -1, QString()},
    };
    for (const auto& c : cases) {
        FillEntryList(Kind().kind, Working(), c.names);
        std::vector<ROptionsCheck> checks;
        fPage.AddChecks(checks);
        ASSERT_EQ(checks.size(), 1u);
        const ROptionsCheck& check = checks[0];
        EXPECT_EQ(check.suborder, Kind().kind);
        fLists.calls.clear();
        const bool passes = check.passes();
        EXPECT_EQ(passes, c.selected < 0) << c.message.toStdString();
        if (passes)
            continue;
        EXPECT_EQ(check.fail(), c.message);
        EXPECT_EQ(fLists.calls, QStringList({"select " + QString::number(c.selected) + " @" +
                                             QString::number(Working().GetCount())}));
    }
}

INSTANTIATE_TEST_SUITE_P(, OptionsListPageAlone, ::testing::ValuesIn(kAloneListKinds),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
