#pragma once

#include "RTypes.h"

#include <QString>

// One module (executable or library) loaded into a process.
struct RProcessModule
{
    QString name;
    Ruint64 baseAddress = 0;
    Ruint64 size = 0;
};
