#pragma once

#include "RTypes.h"

#include <QByteArray>
#include <QString>

// Windows shell-link (.lnk) files, followed to their target when the user opens one. The file is outside input:
// every offset and count is checked against the bytes read. No state is kept; any thread may call these.

// The caller has checked the ".lnk" name and the header. On success (0) name becomes the local path from the
// link information, or else the path from the working folder and relative path; that path also goes to target
// whenever the link has both (and its strings are Unicode). -1 when the file cannot be read, is cut short, or
// names no target; name and target are then unchanged.
int R_DereferenceLnkFile(QString& name, QString& target);

// One string of the link's string data at position: a 16-bit count of UTF-16 units, then the units. Advances
// position past it; false (nothing changed) when the string runs past the end of the bytes.
bool R_ReadLnkStringData(const QByteArray& bytes, Rint64& position, QString& text);

// Replaces each "%NAME%" (NAME of word characters) by the environment variable, an unset one by nothing. An
// inserted value is not expanded again.
QString R_ExpandLnkEnvVars(const QString& text);
