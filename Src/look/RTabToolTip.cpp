#include "RTabToolTip.h"

#include "RUtilPath.h"

namespace {
RTabToolTipMaker gMaker = nullptr;
}

void R_SetTabToolTipMaker(RTabToolTipMaker maker)
{
    gMaker = maker;
}

QString R_CreateTabToolTip(const QString& path)
{
    return gMaker ? gMaker(path) : R_DefaultTabToolTip(path);
}

QString R_DefaultTabToolTip(const QString& path)
{
    const QString base = R_GetBaseName(path);
    const QString folder = path.left(path.size() - base.size());
    return QStringLiteral("<p style=\"white-space:pre\">") + folder.toHtmlEscaped() + QStringLiteral("<b>") +
           base.toHtmlEscaped() + QStringLiteral("</b></p>");
}
