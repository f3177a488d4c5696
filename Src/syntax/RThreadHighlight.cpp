#include "RThreadHighlight.h"

#include "FormEdit.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFind.h"
#include "RFindOptions.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RHighlight.h"
#include "RLinefeeds.h"
#include "RProgress.h"

#include <QMutexLocker>
#include <algorithm>
#include <vector>

RThreadHighlight::RThreadHighlight() : fFinder(std::make_unique<RFind>()) {}

RThreadHighlight::~RThreadHighlight()
{
    WaitIdle();
}

void RThreadHighlight::Process(REditZyq* editor)
{
    const RHighlightView view = editor->GetPublishedHighlightView();
    if (view.fAutoHighlight && !AutoHighlightEditor(editor, view))
        ClearAutoHighlightRanges(editor);
    bool rules = false;
    {
        QMutexLocker lock(&editor->GetRegExLock());
        rules = !editor->GetRegExHighlighters().empty();
    }
    if (rules && !RegExHighlightEditor(editor, view))
        ClearRegExHighlightRanges(editor);
}

namespace {

TFormEdit* DocumentOf(REditZyq* editor)
{
    return dynamic_cast<TFormEdit*>(editor->GetDocument());
}

// The editor's settings, the document's byte order and character set, and the visible window as the range. The
// engine gets the document's file, not the document: it would read the widgets' state from this thread.
int PrepareFind(RFind* finder, TFormEdit* document, const RHighlightView& view, const RFindOptions& options,
                const QString& text, const std::vector<unsigned char>* bytes, int type)
{
    return finder->StartFind(nullptr, options, text, bytes ? bytes->data() : nullptr, bytes ? int(bytes->size()) : 0,
                             type, document->GetEndian(), document->GetCharSetID(), view.fVisibleStart,
                             view.fVisibleSize, document->GetFile());
}

} // namespace

int RThreadHighlight::AutoHighlightEditor(REditZyq* editor, const RHighlightView& view)
{
    TFormEdit* document = DocumentOf(editor);
    RFile* file = document ? document->GetFile() : nullptr;
    if (view.fSelSize <= 0 || !file)
        return 0;
    if (view.fTextMode) {
        if (view.fWholeWord) {
            if (!CheckWholeWord(editor, file, view.fSelStart, view.fSelSize))
                return 0;
        } else if (CheckOnlyWhitespace(editor, file, view.fSelStart, view.fSelSize)) {
            return 0;
        }
    }
    if (view.fVisibleSize <= 0 || view.fSelSize > kMaxSelection)
        return 0;
    std::vector<unsigned char> bytes(size_t(view.fSelSize));
    if (file->ReadBytes(view.fSelStart, view.fSelSize, bytes.data(), 1) != view.fSelSize)
        return 0;

    RFindOptions options(0);
    options.fMatchCase = view.fMatchCase;
    // Bytes are bytes in hex mode, words or not.
    options.fWholeWord = view.fTextMode ? view.fWholeWord : 0;
    options.fCustomColor = 1;
    options.fColor = RTextColor(gColorNone, view.fBackColor);
    PrepareFind(fFinder.get(), document, view, options, QString(), &bytes,
                view.fTextMode ? RFind::kTypeText : RFind::kTypeHex);
    RFindRanges results;
    ++fSearches;
    fFinder->FindAll(&results, view.fVisibleStart);
    RFindRecord* record = results.GetRecord(0);
    if (!record)
        return 0;
    // The selection is not one of its own occurrences.
    record->fHits.ClearBytes(view.fSelStart, view.fSelSize);
    RRangeList& current = editor->GetAutoHighlightRanges();
    Rint64 start = 0, size = -1;
    {
        RRangeList::Locker lock(current);
        record->fHits.ComputeChangedExtents(current, &start, &size);
        current.Copy(record->fHits);
    }
    if (size > 0)
        emit editor->OnInvalidateRangeLocal(start, start + size);
    return 1;
}

int RThreadHighlight::CheckWholeWord(REditZyq* editor, RFile* file, Rint64 start, Rint64 length)
{
    TFormEdit* document = DocumentOf(editor);
    RLinefeeds* index = document ? document->GetLinefeeds() : nullptr;
    if (!index)
        return 0;
    Rint64 line = -1;
    int subline = 0;
    if (index->GetSubLineNumber(start, &line, &subline) < 0 || line < 0)
        return 0;
    const Rint64 address = index->GetSubLineAddress(line, subline);
    if (address < 0)
        return 0;
    const Rint64 width = index->GetSubLineWidth(line, subline, nullptr);
    if (width <= 0)
        return 1;
    std::vector<unsigned char> row(static_cast<size_t>(width));
    if (file->ReadBytes(address, width, row.data(), 1) != width)
        return 0;
    Rint64 wordStart = 0, wordLength = 0;
    if (!editor->ScanTextLineForWord(start, wordStart, wordLength, 1, row.data()))
        return 0;
    return wordStart == start && wordLength == length ? 1 : 0;
}

int RThreadHighlight::CheckOnlyWhitespace(REditZyq* editor, RFile* file, Rint64 start, Rint64 length)
{
    unsigned char bytes[1024];
    const Rint64 count = file->ReadBytes(start, std::min<Rint64>(length, sizeof(bytes)), bytes, 1);
    return count > 0 && editor->ScanBufferForSpaces(bytes, int(count)) < 0 ? 1 : 0;
}

void RThreadHighlight::ClearAutoHighlightRanges(REditZyq* editor)
{
    RRangeList& ranges = editor->GetAutoHighlightRanges();
    Rint64 start = 0, size = -1;
    {
        RRangeList::Locker lock(ranges);
        ranges.ComputeExtents(&start, &size);
        ranges.Clear();
    }
    if (size > 0)
        emit editor->OnInvalidateRangeLocal(start, start + size);
}

void RThreadHighlight::ClearRegExHighlightRanges(REditZyq* editor)
{
    QMutexLocker lock(&editor->GetRegExLock());
    for (const auto& rule : editor->GetRegExHighlighters())
        rule->ClearHighlightRanges();
}

int RThreadHighlight::RegExHighlightEditor(REditZyq* editor, const RHighlightView& view)
{
    TFormEdit* document = DocumentOf(editor);
    if (view.fVisibleSize <= 0 || !document)
        return 0;
    Rint64 repaintStart = 0, repaintSize = -1;
    for (int i = 0;; ++i) {
        QString pattern;
        RTextColor color;
        int matchCase = 0, wholeWord = 0;
        {
            QMutexLocker lock(&editor->GetRegExLock());
            const auto& rules = editor->GetRegExHighlighters();
            if (size_t(i) >= rules.size())
                break;
            const RHighlight* rule = rules[size_t(i)].get();
            if (rule->fMethod != RHighlight::kMethodExpression)
                continue;
            pattern = rule->GetRanges();
            color = rule->fCustomColor ? rule->fColor : RTextColor(kDefaultFore, kDefaultBack);
            matchCase = rule->fMatchCase;
            wholeWord = rule->fWholeWord;
        }
        RFindOptions options(0);
        options.fMethod = RFindOptions::kMethodRegex;
        options.fMatchCase = matchCase;
        options.fWholeWord = wholeWord;
        options.fCustomColor = 1;
        options.fColor = color;
        PrepareFind(fFinder.get(), document, view, options, pattern, nullptr, RFind::kTypeText);
        RFindRanges results;
        // A pattern that does not compile, or gives up at the retry limit, finds nothing.
        ++fSearches;
        fFinder->FindAll(&results, view.fVisibleStart);
        if (fAfterSearch)
            fAfterSearch(editor, i);
        RFindRecord* record = results.GetRecord(0);
        QMutexLocker lock(&editor->GetRegExLock());
        const auto& rules = editor->GetRegExHighlighters();
        // The list was replaced meanwhile: the next pass, which replacing it asks for, does it afresh.
        if (size_t(i) >= rules.size())
            break;
        RHighlight* rule = rules[size_t(i)].get();
        RRangeList* ranges = rule->CreateHighlightRanges();
        RRangeList::Locker rangeLock(*ranges);
        Rint64 start = 0, size = -1;
        if (record) {
            record->fHits.ComputeChangedExtents(*ranges, &start, &size);
            ranges->Copy(record->fHits);
        } else {
            ranges->EnlargeExtents(&start, &size);
            ranges->Clear();
        }
        // The span only grows from one rule to the next.
        if (size >= 0)
            RRangeList::AddRangeToExtent({start, size, RTextColor(), nullptr}, &repaintStart, &repaintSize);
    }
    if (repaintSize > 0)
        emit editor->OnInvalidateRangeLocal(repaintStart, repaintStart + repaintSize);
    return 1;
}

RThreadHighlight* R_ThreadHighlight()
{
    return static_cast<RThreadHighlight*>(gThreadHighlight);
}

void R_InstallHighlightThread()
{
    if (!gThreadHighlight)
        gThreadHighlight = new RThreadHighlight();
    R_SetHighlightWorker(R_ThreadHighlight());
}
