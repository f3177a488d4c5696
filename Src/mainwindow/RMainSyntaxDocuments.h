#pragma once

#include "RSyntax.h"

class TFormZyqEd;

// The open documents as the syntax definitions see them: an open definition file is read with its unsaved edits,
// and a query error is shown at its line in a text view of the file.
class RMainSyntaxDocuments : public RSyntaxDocuments
{
public:
    explicit RMainSyntaxDocuments(TFormZyqEd* window) : fWindow(window) {}

    bool ReadOpenDocument(const QString& fileName, QByteArray* content) override;
    bool ShowErrorPosition(const QString& fileName, qint64 offset, qint64* line, int* column) override;

private:
    TFormZyqEd* fWindow;
};
