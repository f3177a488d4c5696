#pragma once

#include "RClipboardPort.h"

// The application's QClipboard; needs a QGuiApplication.
class RClipboardSystemPort : public RClipboardPort
{
public:
    void SetMimeData(QMimeData* data, QClipboard::Mode mode) override;
    const QMimeData* GetMimeData(QClipboard::Mode mode) override;
    bool Owns(QClipboard::Mode mode) override;
    bool SupportsSelection() override;
};
