#pragma once

#include "REditDocument.h"
#include "RTypes.h"

#include <QObject>

class REditZyq;
class RFile;

// A stand-in for the document window: answers an editor widget's requests from one RFile and carries out its
// edits there with undo. Test support only; the document window takes this role in the program.
class TestDocumentAdapter : public QObject, public REditDocument
{
    Q_OBJECT

public:
    // Connects to the editor's signals and gives it the file's size; neither is owned.
    TestDocumentAdapter(REditZyq* editor, RFile* file, QObject* parent = nullptr);

    int GetSynchronizing() override { return 0; }
    int GetBytesPerChar() override;

    // What the navigation history and the frame read.
    QObject* GetObject() override { return this; }
    QString GetFilename() override;
    Rint64 PosToLine(Rint64 pos) override;
    Rint64 GetDataSize() override;
    int ReadLine(Rint64 line, QString* text, Rint64 byteLimit) override;
    RFile* GetFile() override { return fFile; }
    RLinefeeds* GetLinefeeds() override;

    // Undo and redo of the file, with the editor told the new size. 1 when something was undone or redone.
    int Undo();
    int Redo();

    int dataRequests = 0; // OnGetHexData calls answered
    int resizes = 0;      // OnResize signals seen

private slots:
    void EditorGetHexData(Ruint64 pos, int width, uchar* data, RColor* foreColors, RColor* backColors);
    void EditorEdit(Ruint64 pos, int subPos, QChar c, int type, int& count, bool& cancel);
    void EditorDelete(int undo, int autoIndentActive);

private:
    void SizeChanged();

    REditZyq* fEditor;
    RFile* fFile;
};
