#include "RExportNames.h"

#include <QStringList>

const char* const gExportNames[kNumExportNames] = {
    "Hex Text (*.txt)",
    "Decimal Text (*.txt)",
    "Binary Text (*.txt)",
    "C Code (*.cpp *.c)",
    "Java Code (*.java)",
    "Python Code (*.py)",
    "Intel 8-Bit Hex Code (*.hex)",
    "Intel 16-Bit Hex Code (*.hex)",
    "Intel 32-Bit Hex Code (*.hex)",
    "Motorola S19 Records (*.s19)",
    "Motorola S28 Records (*.s28)",
    "Motorola S37 Records (*.s37)",
    "Hex Editor Areas (*.txt)",
    "Web Page (HTML) (*.html *.htm)",
    "Rich Text Format (RTF) (*.rtf)",
    "Base64 (*.b64)",
    "Uuencoding (*.uue *.uu)",
};

QString R_GetFilterExtension(const QString& filter, int n)
{
    const QStringList entries = filter.split(QStringLiteral(";;"));
    if (n < 0 || n >= entries.size())
        return QString();
    const QString& entry = entries[n];
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return QString();
    qsizetype end = open + 1;
    while (end < entry.size() && entry[end] != QLatin1Char(' ') && entry[end] != QLatin1Char(';') &&
           entry[end] != QLatin1Char(')'))
        ++end;
    const QString pattern = entry.mid(open + 1, end - open - 1);
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.size() < 3 || pattern.mid(1).contains(QLatin1Char('*')) ||
        pattern.contains(QLatin1Char('?')))
        return QString();
    return pattern.mid(1);
}

QString R_GetExportFilter()
{
    QStringList entries;
    for (const char* name : gExportNames)
        entries << QLatin1String(name);
    return entries.join(QStringLiteral(";;"));
}
