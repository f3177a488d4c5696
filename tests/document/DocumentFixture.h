#pragma once

// Shared by the document window tests: the file engine with a counting I/O seam (LinefeedsFixture), a theme with
// known colour slots, documents over files made from bytes, and fakes of the result owners that do not exist yet.

#include "EditorFixture.h"
#include "FormEdit.h"
#include "LinefeedsFixture.h"
#include "RCompareRanges.h"
#include "RDocumentSyntax.h"
#include "RFindRanges.h"
#include "RScrollAreaZyq.h"
#include "RTheme.h"

#include <QApplication>
#include <memory>
#include <vector>

// Colours of the theme slots the document reads; each distinct, so a colour names its slot.
inline RColor SlotColor(int slot)
{
    return 0x100000 + slot;
}

// A results list with one hit over an area.
inline RFindRanges* FindHits(RTextColor color, Rint64 start = 0, Rint64 size = Rint64(1) << 30)
{
    auto* ranges = new RFindRanges;
    ranges->AddFindRecord(0, QStringLiteral("file"), QStringLiteral("x"), 0, 0, QString(), 0, 1, 0, 0);
    ranges->AddRange(start, size, color);
    return ranges;
}

class FakeSyntaxTree : public RDocumentSyntax
{
public:
    explicit FakeSyntaxTree(RTextColor color) : fColor(color) {}
    int ApplySyntaxHighlighting(Rint64, Rint64 count, const unsigned char*, RTextColor* colors) override
    {
        for (Rint64 i = 0; i < count; ++i)
            colors[i].ApplyColor(fColor);
        return 0;
    }
    int UpdateRanges(int, Rint64, Rint64, int) override { return 0; }
    int CalculateMatchingBraces(Rint64, Rint64*, Rint64*, Rint64*, Rint64*, int*) override { return -1; }
    int CalculateExpandSelection(Rint64, Rint64, Rint64*, Rint64*) override { return -1; }
    int PrintTree(const QString&, Rint64, Rint64) override { return -1; }

private:
    RTextColor fColor;
};

// A comparison that counts its own deletion.
class FakeCompare : public RCompareRanges
{
public:
    explicit FakeCompare(int* deleted, RTextColor first = {}, RTextColor second = {})
        : fDeleted(deleted), fFirst(first), fSecond(second)
    {
    }
    ~FakeCompare() override { ++*fDeleted; }
    TFormEdit* GetDocument(int slot) const override { return fDocuments[slot]; }
    void SetDocument(int slot, TFormEdit* document) override { fDocuments[slot] = document; }
    void ColorArea(Rint64, Rint64 count, RTextColor* colors, int second) override
    {
        for (Rint64 i = 0; i < count; ++i)
            colors[i].ApplyColor(second ? fSecond : fFirst);
    }
    void Clear() override {}
    int GetNumRecords() const override { return 1; }
    int UpdateRanges(int, Rint64, Rint64, int, Rint64*, Rint64* otherSize) override
    {
        *otherSize = 0;
        return 0;
    }

private:
    int* fDeleted;
    RTextColor fFirst, fSecond;
    TFormEdit* fDocuments[2] = {nullptr, nullptr};
};

class DocumentFixture : public LinefeedsFixture
{
protected:
    void SetUp() override
    {
        LinefeedsFixture::SetUp();
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        for (int slot = 0; slot < RTheme::kSlotCount; ++slot)
            fTheme->SetColor(slot, SlotColor(slot));
        gTheme = fTheme.get();
    }

    void TearDown() override
    {
        for (auto& document : fDocuments)
            document->GetFile()->RemoveView(document.get());
        fDocuments.clear();
        gTheme = fSavedTheme;
        fTheme.reset();
        LinefeedsFixture::TearDown();
    }

    // A document over a file of the given bytes, attached the way the frame attaches one.
    TFormEdit* OpenDocument(const QByteArray& bytes, int textMode = 0)
    {
        RFile* file = OpenBytes(bytes);
        return Attach(file, textMode);
    }

    template <class Document = TFormEdit> Document* Attach(RFile* file, int textMode = 0)
    {
        auto made = std::make_unique<Document>();
        Document* document = made.get();
        fDocuments.push_back(std::move(made));
        QFont font = TestFont();
        for (RScrollAreaZyq* area : {document->ScrollArea, document->ScrollAreaTop}) {
            area->Editor->SetEditorFont(&font);
            area->Editor->SetTextMode(textMode);
        }
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->Initialize();
        return document;
    }

    // Closes a document the way the frame does: the file forgets the view first.
    void Close(TFormEdit* document)
    {
        document->GetFile()->RemoveView(document);
        for (auto it = fDocuments.begin(); it != fDocuments.end(); ++it)
            if (it->get() == document) {
                fDocuments.erase(it);
                return;
            }
    }

    // Bytes 0, 1, 2, ... repeating.
    static QByteArray Counting(int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + (i >> 8));
        return bytes;
    }

    std::vector<std::unique_ptr<TFormEdit>> fDocuments;

private:
    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
};
