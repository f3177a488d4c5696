#include "RMainSyntaxDocuments.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFile.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

bool RMainSyntaxDocuments::ReadOpenDocument(const QString& fileName, QByteArray* content)
{
    // The parse thread builds maps under the definition's lock, which painting on the main thread may be waiting
    // for: it reads the file on disk instead of waiting for the window.
    if (!OnMainThread())
        return false;
    TFormEdit* document = fWindow->FindEditPtrFromFilename(fileName, 0);
    RFile* file = document ? document->GetFile() : nullptr;
    if (!file)
        return false;
    const Rint64 size = file->GetSize();
    if (size > RSyntax::kMaxDefinitionBytes) {
        content->clear();
        return false;
    }
    content->resize(qsizetype(size));
    const Rint64 got = size > 0 ? file->ReadBytes(0, size, reinterpret_cast<unsigned char*>(content->data()), 1) : 0;
    content->resize(qsizetype(std::max<Rint64>(got, 0)));
    return true;
}

bool RMainSyntaxDocuments::ShowErrorPosition(const QString& fileName, qint64 offset, qint64* line, int* column)
{
    bool shown = false;
    auto show = [&] {
        TFormEdit* document = fWindow->FindEditPtrFromFilename(fileName, 0);
        if (!document || !document->HasLineIndex())
            return;
        Rint64 index = 0;
        int col = 0;
        document->PosToLineCol(offset, &index, &col);
        *line = index + 1;
        *column = col;
        document->SetCursor(offset, 0, 2, 0, -1);
        shown = true;
    };
    // Called once the definition's lock is free, so waiting for the main thread cannot close a cycle.
    if (OnMainThread())
        show();
    else
        QMetaObject::invokeMethod(fWindow, show, Qt::BlockingQueuedConnection);
    return shown;
}
