#pragma once

#include "BuildPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

// The standard-library HTTP server of tests/common/http_fixture.py, on 127.0.0.1 and a port of its own, over a
// fresh root folder. A test writes what it serves (Serve, Answer, Behave), points the program at Url() and reads
// the requests back from Log(). The server is ended by its process id when the object goes.
class HttpFixture
{
public:
    // Starts the server; with cert and key it speaks TLS. Started() tells whether it listens.
    explicit HttpFixture(const QString& cert = QString(), const QString& key = QString())
    {
        QDir(fRoot.path()).mkpath(QStringLiteral("files"));
        QDir(fRoot.path()).mkpath(QStringLiteral("answers"));
        QDir(fRoot.path()).mkpath(QStringLiteral("behave"));
        QStringList args{QString::fromUtf8(buildpaths::HttpFixture()), QStringLiteral("--root"), fRoot.path(),
                         QStringLiteral("--port"), QStringLiteral("0")};
        if (!cert.isEmpty())
            args << QStringLiteral("--tls") << cert << key;
        fTls = !cert.isEmpty();
        fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fProcess.start(QString::fromUtf8(buildpaths::Python()), args);
        if (!fProcess.waitForStarted(10000))
            return;
        QByteArray line;
        while (!line.contains('\n') && fProcess.waitForReadyRead(10000))
            line += fProcess.readAll();
        if (line.startsWith("PORT "))
            fPort = line.mid(5).trimmed().toInt();
    }
    ~HttpFixture()
    {
        if (fProcess.state() != QProcess::NotRunning) {
            fProcess.kill();
            fProcess.waitForFinished(5000);
        }
    }
    HttpFixture(const HttpFixture&) = delete;
    HttpFixture& operator=(const HttpFixture&) = delete;

    bool Started() const { return fPort > 0; }
    int Port() const { return fPort; }
    // The base address, ending with "/".
    QString Url() const
    {
        return QStringLiteral("%1://127.0.0.1:%2/")
            .arg(fTls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(fPort);
    }
    QString Root() const { return fRoot.path(); }

    // GET "/files/<name>" answers these bytes.
    void Serve(const QString& name, const QByteArray& bytes) const { Write(QStringLiteral("files/") + name, bytes); }
    void Unserve(const QString& name) const { QFile::remove(fRoot.filePath(QStringLiteral("files/") + name)); }
    // Any other path ("update.php") answers these bytes.
    void Answer(const QString& path, const QByteArray& bytes) const { Write(QStringLiteral("answers/") + path, bytes); }
    // A JSON object of behaviours for the path ("files/X.bt", "update.php").
    void Behave(const QString& path, const QByteArray& json) const
    {
        Write(QStringLiteral("behave/") + path + QStringLiteral(".json"), json);
    }

    // Every request so far, oldest first.
    QList<QJsonObject> Log() const
    {
        QList<QJsonObject> entries;
        QFile file(fRoot.filePath(QStringLiteral("log.jsonl")));
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                entries << QJsonDocument::fromJson(line).object();
        return entries;
    }
    // The requests of a method and path, as "GET /files/X.bt".
    int Count(const QString& method, const QString& path) const
    {
        int count = 0;
        for (const QJsonObject& entry : Log())
            if (entry.value(QStringLiteral("method")).toString() == method &&
                entry.value(QStringLiteral("path")).toString() == path)
                ++count;
        return count;
    }
    void ClearLog() const { QFile::remove(fRoot.filePath(QStringLiteral("log.jsonl"))); }
    // Every request so far as " GET /files/X.bt" each, for a failure's message.
    std::string Requests() const
    {
        std::string text;
        for (const QJsonObject& entry : Log())
            text += " " + entry.value(QStringLiteral("method")).toString().toStdString() + " " +
                    entry.value(QStringLiteral("path")).toString().toStdString();
        return text;
    }

private:
    void Write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = fRoot.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    QTemporaryDir fRoot;
    QProcess fProcess;
    int fPort = 0;
    bool fTls = false;
};

// A self-signed certificate for 127.0.0.1 in dir, for a fixture that speaks TLS; false when it could not be made.
inline bool MakeCertificate(const QString& dir, QString* cert, QString* key)
{
    *cert = dir + QStringLiteral("/cert.pem");
    *key = dir + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), *key,
                   QStringLiteral("-out"), *cert, QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}
