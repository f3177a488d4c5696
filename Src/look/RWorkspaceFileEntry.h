#pragma once

#include "RTypes.h"

#include <QString>

// One opened page as a workspace records it. The defaults are those of a page that is not a document.
struct RWorkspaceFileEntry
{
    bool active = false;
    QString fileName;
    int stack = 0;
    int group = 0;
    int readOnly = 0;
    Rint64 scrollX = 0;
    Rint64 scrollY = 0;
    Rint64 cursor = 0;
    Rint64 selectionStart = 0;
    Rint64 selectionSize = 0;
    double columnStart = -1.0;
    double columnSize = -1.0;
    Rint64 startAddress = 0;
    QString script;
    QString templateName;
    QString target;
    QString syntax;
    QString highlights;
};
