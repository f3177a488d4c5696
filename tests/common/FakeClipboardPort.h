#pragma once

#include "RClipboardPort.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <memory>

// A system clipboard inside the test: it keeps what it is given like the real one, says who owns it, and plays
// the other programs that copy and ask for data.
class FakeClipboardPort : public RClipboardPort
{
public:
    struct Board
    {
        std::unique_ptr<QMimeData> data;
        bool owned = false;
        int sets = 0; // how often this program placed or cleared data
    };
    Board clipboard;
    Board selection;
    bool selectionSupported = true;

    void SetMimeData(QMimeData* data, QClipboard::Mode mode) override
    {
        Board& board = Of(mode);
        board.data.reset(data);
        board.owned = data != nullptr;
        ++board.sets;
    }
    const QMimeData* GetMimeData(QClipboard::Mode mode) override { return Of(mode).data.get(); }
    bool Owns(QClipboard::Mode mode) override { return Of(mode).owned; }
    bool SupportsSelection() override { return selectionSupported; }

    // Another program copies bytes in one format.
    void ForeignCopy(const QString& format, const QByteArray& bytes, QClipboard::Mode mode = QClipboard::Clipboard)
    {
        auto* data = new QMimeData;
        data->setData(format, bytes);
        Board& board = Of(mode);
        board.data.reset(data);
        board.owned = false;
    }
    // Another program asks for the data in a format, as a paste there does.
    QByteArray Request(QClipboard::Mode mode = QClipboard::Clipboard,
                       const QString& format = QStringLiteral("text/plain"))
    {
        const QMimeData* data = Of(mode).data.get();
        return data ? data->data(format) : QByteArray();
    }

    Board& Of(QClipboard::Mode mode) { return mode == QClipboard::Selection ? selection : clipboard; }
};
