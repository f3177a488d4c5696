#pragma once

#include <QString>

// The rich tool tip of a document tab, made from the document's path. The workspace panel installs its own maker
// at start-up; any maker must escape the path, which comes from outside and is shown as rich text.
using RTabToolTipMaker = QString (*)(const QString& path);

void R_SetTabToolTipMaker(RTabToolTipMaker maker);
// The installed maker's text, or R_DefaultTabToolTip's when none is installed.
QString R_CreateTabToolTip(const QString& path);
// The path in one non-wrapping line, its base name in bold, every part HTML-escaped.
QString R_DefaultTabToolTip(const QString& path);
