#pragma once

// A C library locale whose decimal separator is a comma, for tests of what must not follow it: the system's
// de_DE.UTF-8 or fr_FR.UTF-8, or, where neither is installed (a fresh machine has only C and C.UTF-8), de_DE.UTF-8
// compiled from the system's locale sources into a folder of the holder's own, found through LOCPATH while the
// holder lives. Setting it is the caller's: for this process with setlocale, for a child through LC_ALL.

#include "TestEnv.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <clocale>
#include <optional>
#include <string>

class CommaLocale
{
public:
    CommaLocale()
    {
        const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
            if (fName.empty() && std::setlocale(LC_NUMERIC, name))
                fName = name;
        if (fName.empty() && fDir.isValid()) {
            QProcess localedef;
            localedef.start(QStringLiteral("localedef"),
                            {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                             QStringLiteral("UTF-8"), fDir.filePath(QStringLiteral("de_DE.UTF-8"))});
            if (localedef.waitForFinished(60000) && localedef.exitCode() == 0) {
                fPath.emplace("LOCPATH", fDir.path());
                if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
                    fName = "de_DE.UTF-8";
                else
                    fPath.reset();
            }
        }
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // The locale's name; empty when there is none to be had (no localedef, or no sources for it).
    const std::string& Name() const { return fName; }

private:
    QTemporaryDir fDir;
    std::optional<ScopedEnv> fPath;
    std::string fName;
};
