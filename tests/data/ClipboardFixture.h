#pragma once

// Shared by the clipboard tests: the edit fixture with a clipboard manager over a fake system clipboard, and a
// document window that reports a selection and exports bytes as hex text.

#include "EditFixture.h"
#include "FakeClipboardPort.h"
#include "NullFileView.h"
#include "RCharSetList.h"
#include "RClipboardGeneric.h"
#include "RCodecs.h"

#include <cstdlib>
#include <memory>

class FakeView : public NullFileView
{
public:
    Rint64 selStart = 0;
    Rint64 selSize = 0;
    int exportResult = 0;
    int exports = 0;

    Rint64 GetSelStart() const override { return selStart; }
    Rint64 GetSelSize() const override { return selSize; }
    // Hex text, "41 42 ", of the range.
    int ExportToFile(RFile* file, Rint64 start, Rint64 size, int, RFile* target) override
    {
        ++exports;
        if (exportResult < 0)
            return exportResult;
        QByteArray bytes(qsizetype(size), '\0');
        file->ReadBytes(start, size, reinterpret_cast<unsigned char*>(bytes.data()), 1);
        const QByteArray text = bytes.toHex(' ').toUpper() + ' ';
        target->InsertBytes(0, text.size(), reinterpret_cast<const unsigned char*>(text.constData()), -1, -1);
        return 0;
    }
};

// A buffer handed out by the clipboard, released with free().
using ClipBytes = std::unique_ptr<unsigned char, decltype(&std::free)>;

class ClipboardFixture : public EditFixture
{
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        fClipboard = std::make_unique<RClipboardGeneric>(nullptr, &fPort);
    }
    void TearDown() override
    {
        fClipboard.reset();
        EditFixture::TearDown();
    }

    // What a document window does on copy: fills the slot's file with the range, then promises it.
    RFile* Copy(int slot, RFile* source, Rint64 start, Rint64 size, int charSet, RFileViewBase* window = nullptr,
                int conversionFormat = -1)
    {
        fClipboard->SetCurrentSlot(slot);
        RFile* file = fClipboard->GetCurrentClipboardFile();
        source->CopyToFile(start, size, file, 1);
        fClipboard->PromiseClipboardData(-1, window, charSet, 0, 0, 0, conversionFormat);
        return file;
    }

    // Every status-bar call since the last one, as "kind: text".
    QStringList Status()
    {
        QCoreApplication::sendPostedEvents();
        QStringList texts;
        for (const auto& call : fWindow.calls)
            texts << call.what + QStringLiteral(": ") + call.text;
        fWindow.calls.clear();
        return texts;
    }

    static QByteArray Bytes(const ClipBytes& data, Rint64 size)
    {
        return data ? QByteArray(reinterpret_cast<const char*>(data.get()), qsizetype(size)) : QByteArray();
    }

    FakeClipboardPort fPort; // outlives the manager, as the system clipboard does
    std::unique_ptr<RClipboardGeneric> fClipboard;
};
