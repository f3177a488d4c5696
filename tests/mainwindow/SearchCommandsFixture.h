#pragma once

// The main window with real documents and test doubles behind the find and go-to bars, the bookmark dialog and
// the result panels. Every double logs its calls as short texts.

#include "FormAddBookmark.h"
#include "FormFindBar.h"
#include "FormFindStrings.h"
#include "FormGotoBar.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "RFindRanges.h"
#include "RInterface.h"
#include "RSyntaxTree.h"
#include "StatusWindowFixture.h"

#include <QThread>
#include <algorithm>
#include <vector>

using SearchLog = QStringList;

class FindBarDouble : public TFormFindBar
{
public:
    FindBarDouble(QWidget* parent, SearchLog* log) : TFormFindBar(parent), fLog(log) {}
    void Setup(int mode) override { *fLog << QStringLiteral("find bar mode %1").arg(mode); }
    void FindNext(int forward) override { *fLog << QStringLiteral("find next %1").arg(forward); }
    bool GetReplaceExecuted() const override { return replaceExecuted; }
    void PerformReplace(int all, int forward) override
    {
        *fLog << QStringLiteral("replace all %1 forward %2").arg(all).arg(forward);
    }
    void HideWindow() override { hide(); }
    void CancelFindInFiles() override { *fLog << QStringLiteral("cancel find in files"); }
    void CancelFind(int) override {}
    void Count() override { *fLog << QStringLiteral("count"); }
    void AboutToDelete(TFormEdit*) override {}
    void RefreshHexBytes() override {}
    void ApplyTheme() override {}

    bool replaceExecuted = false;

private:
    SearchLog* fLog;
};

// Keeps bookmarks as ranges of the document it is asked about.
class BookmarkDialogDouble : public TFormAddBookmark
{
public:
    struct Mark
    {
        Rint64 start, size;
    };

    BookmarkDialogDouble(QWidget* parent, Qt::WindowFlags flags, SearchLog* log)
        : TFormAddBookmark(parent, flags), fLog(log)
    {
    }
    void Setup(Rint64 start, Rint64 size) override { *fLog << QStringLiteral("setup %1 %2").arg(start).arg(size); }
    int exec() override
    {
        *fLog << QStringLiteral("run");
        return Accepted;
    }
    void GotoBookmark(int next) override { *fLog << QStringLiteral("goto bookmark %1").arg(next); }
    bool FindBookmark(TFormEdit*, Rint64 position) override { return Covering(position) != marks.end(); }
    void RemoveBookmark(TFormEdit*, Rint64 position) override
    {
        *fLog << QStringLiteral("remove %1").arg(position);
        marks.erase(Covering(position));
    }
    void AddSimpleBookmark(TFormEdit*, Rint64 position, Rint64 size) override
    {
        *fLog << QStringLiteral("add %1 %2").arg(position).arg(size);
        marks.push_back({position, std::max<Rint64>(size, 1)});
    }

    std::vector<Mark> marks;

private:
    std::vector<Mark>::iterator Covering(Rint64 position)
    {
        return std::find_if(marks.begin(), marks.end(),
                            [&](const Mark& m) { return position >= m.start && position < m.start + m.size; });
    }
    SearchLog* fLog;
};

// One brace or tag pair, wherever the cursor is.
class BracePairTree : public RSyntaxTree
{
public:
    BracePairTree(Rint64 openStart, Rint64 openSize, Rint64 closeStart, Rint64 closeSize)
        : fOpenStart(openStart), fOpenSize(openSize), fCloseStart(closeStart), fCloseSize(closeSize)
    {
    }
    void ApplySyntaxHighlighting(Rint64, Rint64, const unsigned char*, RTextColor*) override {}
    void UpdateRanges(int, Rint64, Rint64, int) override {}
    void CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2,
                                 int* kind) override
    {
        *start1 = fOpenStart;
        *size1 = fOpenSize;
        *start2 = fCloseStart;
        *size2 = fCloseSize;
        const bool touches = (pos >= fOpenStart && pos <= fOpenStart + fOpenSize) ||
                             (pos >= fCloseStart && pos <= fCloseStart + fCloseSize);
        *kind = touches ? 0 : 1;
    }

private:
    Rint64 fOpenStart, fOpenSize, fCloseStart, fCloseSize;
};

class SearchCommandsFixture : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        TFormFindBar::fFactory = [this](QWidget* parent) { return new FindBarDouble(parent, &fLog); };
        TFormAddBookmark::fFactory = [this](QWidget* parent, Qt::WindowFlags flags) {
            return new BookmarkDialogDouble(parent, flags, &fLog);
        };
    }

    void TearDown() override
    {
        TFormFindBar::fFactory = nullptr;
        TFormAddBookmark::fFactory = nullptr;
        TFormFindStrings::fAnswer = nullptr;
        StatusWindowFixture::TearDown();
    }

    // A hex document over size bytes of 'x'.
    TFormEdit* OpenBytes(int size, const QString& name = QStringLiteral("a.bin"))
    {
        return Open(name, QByteArray(size, 'x'), QStringLiteral("&Hex"));
    }

    static void MoveTo(TFormEdit* edit, Rint64 position)
    {
        edit->SetSelection(position, 0, 0, 0, -1000000.0, -1000000.0);
        edit->SetCursor(position, 0, -1, 0, -1);
    }

    static FindBarDouble* FindBar() { return static_cast<FindBarDouble*>(FormFindBar); }
    static BookmarkDialogDouble* Bookmarks() { return static_cast<BookmarkDialogDouble*>(FormAddBookmark); }

    SearchLog fLog;
};
