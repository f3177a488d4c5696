#pragma once

// A stand-in for the main window's side of the document, dialog and clipboard requests of the script built-ins:
// it records each request and answers it as the window would, on the main thread where the runs of the Builtin*
// suites take place. TextDocument adds a real line index over a file of its own.

#include "BuiltinTestSupport.h"
#include "FakeDocument.h"
#include "RCompileConnect.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RLinefeeds.h"
#include "TestFiles.h"

#include <QMap>
#include <QObject>
#include <deque>
#include <memory>
#include <vector>

// A document with the settings the built-ins read, and optionally a line index over its bytes: text mode. Columns
// follow a plain layout of one cell per byte and tab stops every four cells.
class TextDocument : public FakeDocument
{
public:
    static constexpr int kAnsi = 1;
    static constexpr int kTabWidth = 4;

    // Opens the file at path as it is.
    TextDocument(const QString& path, bool textMode) : FakeDocument(nullptr, path)
    {
        own.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        own->Open(fileName, 0);
        file = own.get();
        if (textMode) {
            lines = std::make_unique<RLinefeeds>(file, kAnsi, 0, 0);
            lines->ScanForLinefeeds(0, file->GetSize(), -1);
        }
    }
    ~TextDocument() override { lines.reset(); }

    QByteArray Bytes() const
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    int GetShownBytesPerLine() const override { return shownBytesPerLine; }
    int GetBytesPerLineSetting() const override { return bytesPerLineSetting; }
    Rint64 GetStartingAddress() const override { return file->GetStartingAddress(); }
    QString GetInterfaceName() const override { return interfaceName; }
    bool IsEditorFocused() const override { return focused; }
    bool HasLineIndex() const override { return lines != nullptr; }
    Rint64 GetTextNumLines() const override { return lines ? lines->GetNumLines() : -1; }
    Rint64 GetTextLineAddress(Rint64 line) const override
    {
        return lines && line >= 0 && line < lines->GetNumLines() ? lines->GetLineAddress(line) : -1;
    }
    Rint64 GetTextLineWidth(Rint64 line, int* linefeedWidth) const override
    {
        *linefeedWidth = 0;
        return lines && line >= 0 && line < lines->GetNumLines() ? lines->GetLineWidth(line, linefeedWidth) : -1;
    }
    Rint64 GetTextLineNumber(Rint64 position) const override { return lines ? lines->GetLineNumber(position) : -1; }
    int GetTextColumn(Rint64 position) const override
    {
        const Rint64 line = GetTextLineNumber(position);
        if (line < 0)
            return -1;
        int column = 0;
        const QByteArray bytes = Bytes();
        for (Rint64 at = GetTextLineAddress(line); at < position; ++at)
            column = bytes[int(at)] == '\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1;
        return column;
    }
    Rint64 GetTextColumnPosition(Rint64 line, int column) const override
    {
        const Rint64 start = GetTextLineAddress(line);
        if (start < 0)
            return -1;
        int linefeed = 0;
        const Rint64 end = start + GetTextLineWidth(line, &linefeed) - linefeed;
        for (Rint64 at = start; at < end; ++at)
            if (GetTextColumn(at) >= column)
                return at;
        return end;
    }

    int shownBytesPerLine = 16;
    int bytesPerLineSetting = -1;
    QString interfaceName = QStringLiteral("&Hex");
    bool focused = false;

private:
    std::unique_ptr<RFile> own;
    std::unique_ptr<RLinefeeds> lines;
};

// One recorded request: its name and the values that matter to the tests.
struct DocumentRequest
{
    QString what;
    RDocumentLink* document = nullptr;
    QString text;
    Rint64 a = 0;
    Rint64 b = 0;
};

class DocumentRequests : public QObject
{
public:
    explicit DocumentRequests(RCompileConnect* bridge) : bridge(bridge)
    {
        using C = RCompileConnect;
        connect(bridge, &C::onOpenFile, this,
                [this](bool, QString name, RDocumentLink** edit, int* result, bool, int, bool, bool, RProcess*, int,
                       int duplicate, int, int) {
                    Record("open", nullptr, name, duplicate);
                    *edit = openable.value(name);
                    *result = !*edit ? -1 : alreadyOpen.contains(name) ? 200 : 0;
                    if (*edit && !alreadyOpen.contains(name))
                        ScopedDocumentList::Open(*edit);
                    Finish();
                });
        connect(bridge, &C::onCreateFileWithInterface, this, [this](const QString& name, int, RDocumentLink** edit) {
            Record("new", nullptr, name);
            *edit = created;
            if (created)
                ScopedDocumentList::Open(created);
            Finish();
        });
        connect(
            bridge, &C::onSaveFile, this,
            [this](RDocumentLink* edit, const QString& name, int kind, bool, qint64 start, qint64 size, int* result) {
                Record("save", edit, name, kind, start);
                saveSizes.push_back(size);
                *result = saveStatus;
                Finish();
            });
        connect(bridge, &C::onCloseFile, this, [this](RDocumentLink* page, bool ask, bool, bool) {
            Record("close", page, QString(), ask ? 1 : 0);
            Finish();
        });
        connect(bridge, &C::onEditorCopy, this, [this](RDocumentLink* edit, int mode) {
            Record("copy", edit, QString(), mode);
            Finish();
        });
        connect(bridge, &C::onEditorCut, this, [this](RDocumentLink* edit, int mode) {
            Record("cut", edit, QString(), mode);
            Finish();
        });
        connect(bridge, &C::onEditorPaste, this, [this](RDocumentLink* edit, int mode, int flags) {
            Record("paste", edit, QString(), mode, flags);
            Finish();
        });
        connect(bridge, &C::onSetCursor, this,
                [this](RDocumentLink* edit, qint64 position, int) { Record("cursor", edit, QString(), position); });
        connect(bridge, &C::onSetSelection, this, [this](RDocumentLink* edit, qint64 start, qint64 size) {
            Record("select", edit, QString(), start, size);
            auto* document = static_cast<FakeDocument*>(edit);
            document->selStart = start;
            document->selSize = size;
            Finish();
        });
        connect(bridge, &C::onSetBytesPerLine, this, [this](RDocumentLink* edit, int bytes) {
            Record("bytes per line", edit, QString(), bytes);
            Finish();
        });
        connect(bridge, &C::onSetReadOnly, this, [this](RFile* file, int on) {
            Record("read-only", nullptr, QString(), on);
            file->SetReadOnly(uint8_t(on));
            Finish();
        });
        connect(bridge, &C::onSetKeepTime, this, [this](RFile* file, int on) {
            Record("keep time", nullptr, QString(), on);
            file->SetKeepTime(uint8_t(on));
            Finish();
        });
        connect(bridge, &C::onSetStartingAddress, this, [this](RDocumentLink* edit, qint64 address) {
            Record("starting address", edit, QString(), address);
            edit->GetFile()->SetStartingAddress(address);
            Finish();
        });
        connect(bridge, &C::onChangeCharSet, this, [this](RDocumentLink* edit, int id, int* result) {
            Record("charset", edit, QString(), id);
            static_cast<FakeDocument*>(edit)->charSet = id;
            *result = 0;
            Finish();
        });
        connect(bridge, &C::onChangeFileInterface, this,
                [this](RDocumentLink* edit, const QString& name, int clearLines, int, int* result) {
                    Record("interface", edit, name, clearLines);
                    *result = profiles.contains(name) ? 0 : -1;
                    Finish();
                });
        connect(bridge, &C::onSetClipboardIndex, this, [this](int index) {
            Record("clipboard index", nullptr, QString(), index);
            Finish();
        });
        connect(bridge, &C::onExpandAll, this, [this](RDocumentLink* edit) {
            Record("expand all", edit);
            Finish();
        });
    }

    int Count(const QString& what) const
    {
        int n = 0;
        for (const DocumentRequest& request : requests)
            n += request.what == what ? 1 : 0;
        return n;
    }
    const DocumentRequest* Last(const QString& what) const
    {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->what == what)
                return &*it;
        return nullptr;
    }

    std::vector<DocumentRequest> requests;
    std::vector<qint64> saveSizes;
    // Names the open request knows, and those of them already open (answered 200).
    QMap<QString, RDocumentLink*> openable;
    QStringList alreadyOpen;
    RDocumentLink* created = nullptr; // what the create request answers
    int saveStatus = 0;
    QStringList profiles{QStringLiteral("Hex"), QStringLiteral("Text")};

private:
    void Record(const char* what, RDocumentLink* document, const QString& text = QString(), Rint64 a = 0, Rint64 b = 0)
    {
        requests.push_back({QString::fromLatin1(what), document, text, a, b});
    }
    void Finish() { bridge->SlotFinished(); }

    RCompileConnect* bridge;
};

// The Builtin* suites of the document built-ins: a fixture with the receiver and a folder for documents.
class DocumentBuiltinFixture : public BuiltinFixture
{
protected:
    std::unique_ptr<TextDocument> MakeDocument(const QString& name, const QByteArray& bytes, bool textMode = false)
    {
        return std::make_unique<TextDocument>(folder.Write(name, bytes), textMode);
    }

    // Runs source as a script whose file list holds the run's own document and then others.
    TemplateRun RunWith(const std::string& source, std::vector<RDocumentLink*> others, int isScript = 1)
    {
        TemplateRunOptions options;
        options.otherDocuments = std::move(others);
        return Run(source, isScript, options);
    }

    TestDir folder;
    DocumentRequests requests{&driver.bridge};
};
