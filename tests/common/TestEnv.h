#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Sets (or, for a null value, unsets) one environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value)
        : fName(name), fOld(qgetenv(name)), fHad(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ScopedEnv(const char* name, const QString& value) : ScopedEnv(name, value.toUtf8().constData()) {}
    ~ScopedEnv()
    {
        if (fHad)
            qputenv(fName.constData(), fOld);
        else
            qunsetenv(fName.constData());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray fName;
    QByteArray fOld;
    bool fHad;
};
