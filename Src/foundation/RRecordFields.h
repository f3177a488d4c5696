#pragma once

#include "RColor.h"
#include "RSettingsStream.h"
#include "RWindowPlacement.h"

#include <QFont>
#include <QString>
#include <cstdio>

// Reads or writes the fields of a stored record in their order, so one function serves both directions; the first
// failure sticks and every later field is left alone.
struct RRecordFields
{
    FILE* file;
    bool reading;
    bool ok = true;

    void Int(int& value)
    {
        if (ok)
            ok = reading ? R_ReadInt(&value, file) != 0 : R_WriteInt(value, file) != 0;
    }
    void Float(float& value)
    {
        if (ok)
            ok = reading ? R_ReadFloat(&value, file) != 0 : R_WriteFloat(value, file) != 0;
    }
    void String(QString& value)
    {
        if (ok)
            ok = reading ? R_ReadString(&value, file) != 0 : R_WriteString(value, file) != 0;
    }
    void Color(RTextColor& value)
    {
        Int(value.fore);
        Int(value.back);
    }
    void Font(QFont& value)
    {
        if (!ok)
            return;
        // A text that names no font keeps the constructor's font; only a cut-off stream fails.
        if (reading)
            R_ReadFont(&value, file);
        else
            R_WriteFont(value, file);
        ok = !std::ferror(file) && !std::feof(file);
    }
};
