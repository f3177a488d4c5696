#include "RConfig.h"

const char* const RConfig::kBuiltInToolBars[15] = {
    "File",   "Edit",  "Find",    "Print",     "Bookmarks", "Run",   "View",       "Font",
    "Endian", "Tools", "Scripts", "Templates", "Pause",     "Debug", "Navigation",
};

QString RConfig::IdentifySpecialAction(const QString& name)
{
    static const char* const prefixes[] = {"External", "Highlight", "Interface",    "Script",
                                           "Template", "Syntax",    "New File Type"};
    for (const char* prefix : prefixes) {
        const QLatin1String text(prefix);
        if (name.startsWith(text))
            return name.mid(text.size());
    }
    return QString();
}
