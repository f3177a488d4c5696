#pragma once

// The main window with real documents, its real find and go-to bars, and test doubles behind the result panels. Every
// double logs its calls as short texts.

#include "FormAddBookmark.h"
#include "FormFindBar.h"
#include "FormFindStrings.h"
#include "FormGotoBar.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "RCompile.h"
#include "RDocumentSyntax.h"
#include "RFindRanges.h"
#include "RInterface.h"
#include "RVariable.h"
#include "StatusWindowFixture.h"

#include <QThread>
#include <algorithm>
#include <vector>

using SearchLog = QStringList;

// One brace or tag pair, wherever the cursor is.
class BracePairTree : public RDocumentSyntax
{
public:
    BracePairTree(Rint64 openStart, Rint64 openSize, Rint64 closeStart, Rint64 closeSize)
        : fOpenStart(openStart), fOpenSize(openSize), fCloseStart(closeStart), fCloseSize(closeSize)
    {
    }
    int ApplySyntaxHighlighting(Rint64, Rint64, const unsigned char*, RTextColor*) override { return 0; }
    int UpdateRanges(int, Rint64, Rint64, int) override { return 0; }
    int CalculateExpandSelection(Rint64, Rint64, Rint64*, Rint64*) override { return -1; }
    int PrintTree(const QString&, Rint64, Rint64) override { return -1; }
    int CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2,
                                int* kind) override
    {
        *start1 = fOpenStart;
        *size1 = fOpenSize;
        *start2 = fCloseStart;
        *size2 = fCloseSize;
        const bool touches = (pos >= fOpenStart && pos <= fOpenStart + fOpenSize) ||
                             (pos >= fCloseStart && pos <= fCloseStart + fCloseSize);
        *kind = touches ? 0 : 1;
        return 0;
    }

private:
    Rint64 fOpenStart, fOpenSize, fCloseStart, fCloseSize;
};

class SearchCommandsFixture : public StatusWindowFixture
{
protected:
    void SetUp() override { StatusWindowFixture::SetUp(); }

    void TearDown() override
    {
        delete FormFindBar;
        delete FormAddBookmark;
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

    // The starts of the document's bookmarks in list order.
    static std::vector<Rint64> BookmarkStarts(TFormEdit* edit)
    {
        std::vector<Rint64> starts;
        RCompile* bookmarks = edit->GetBookmarks();
        for (int i = 0; bookmarks && i < bookmarks->GetNumVariables(); ++i)
            starts.push_back(bookmarks->GetVariable(i)->start);
        return starts;
    }

    SearchLog fLog;
};
