#include "RClipboardFactory.h"

#include "RClipboardGeneric.h"

RClipboard* RClipboardFactory::NewClipboard(QWidget* parent)
{
    return new RClipboardGeneric(parent);
}
