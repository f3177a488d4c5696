#pragma once

class QWidget;
class RClipboard;

// Makes the one clipboard manager; the main window creates it at start-up and owns it.
class RClipboardFactory
{
public:
    RClipboardFactory() = delete;

    static RClipboard* NewClipboard(QWidget* parent);
};
