#include "RGrammarTrust.h"

#include "RMessages.h"
#include "RStandardPaths.h"
#include "RUtilPath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <mutex>

namespace {

struct Choices
{
    std::mutex mutex;
    // Guarded by mutex: real path to SHA-256 (hex) of the chosen file.
    QHash<QString, QByteArray> libraries;
    QString storeFile;
    // Main thread only: folders asked about in this run.
    QSet<QString> asked;
};

Choices& TheChoices()
{
    static Choices choices;
    return choices;
}

// Links resolved, so that neither a link in a grammar folder nor ".." leads out of it unseen.
QString RealPath(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

QByteArray Sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// One line per library: the hash, a tab, the real path. Written whole through a temporary file, for the user alone.
// Called with the mutex held.
void Store(const Choices& choices)
{
    if (choices.storeFile.isEmpty())
        return;
    QByteArray text;
    for (auto it = choices.libraries.constBegin(); it != choices.libraries.constEnd(); ++it)
        text += it.value() + '\t' + it.key().toUtf8() + '\n';
    QDir().mkpath(QFileInfo(choices.storeFile).absolutePath());
    QSaveFile file(choices.storeFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit())
        R_ShowStatusWarning(QStringLiteral("Could not write the file '") + choices.storeFile + QStringLiteral("'."), -1,
                            0);
}

} // namespace

void RGrammarTrust::SetStoreFile(const QString& name)
{
    Choices& choices = TheChoices();
    const std::lock_guard<std::mutex> lock(choices.mutex);
    choices.storeFile = name;
    choices.libraries.clear();
    QFile file(name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        const QByteArray hash = line.left(tab);
        // A line that is not a hash and a path is dropped: it allows nothing.
        if (tab != 64 || QByteArray::fromHex(hash).toHex() != hash)
            continue;
        choices.libraries.insert(QString::fromUtf8(line.mid(tab + 1)), hash);
    }
}

QString RGrammarTrust::OwnFolder()
{
    QString expanded;
    if (R_ExpandEnv(RStandardPaths::GetDefaultSyntaxDLLDir(), &expanded) != 0)
        return QString();
    return QFileInfo(expanded).canonicalFilePath();
}

bool RGrammarTrust::Remember(const QString& library)
{
    const QString real = RealPath(library);
    const QByteArray hash = Sha256(real);
    if (hash.isEmpty())
        return false;
    Choices& choices = TheChoices();
    const std::lock_guard<std::mutex> lock(choices.mutex);
    if (choices.libraries.value(real) == hash)
        return true;
    choices.libraries.insert(real, hash);
    Store(choices);
    return true;
}

bool RGrammarTrust::IsAllowed(const QString& library)
{
    const QString real = RealPath(library);
    const QString own = OwnFolder();
    if (!own.isEmpty() && real.startsWith(own + QLatin1Char('/')))
        return true;
    QByteArray chosen;
    {
        Choices& choices = TheChoices();
        const std::lock_guard<std::mutex> lock(choices.mutex);
        chosen = choices.libraries.value(real);
    }
    // A chosen file replaced since is not the file the user chose.
    return !chosen.isEmpty() && Sha256(real) == chosen;
}

void RGrammarTrust::RememberFolder(const QString& folder)
{
    for (const QString& library : LibrariesIn(folder))
        Remember(library);
}

QStringList RGrammarTrust::LibrariesIn(const QString& folder)
{
    QStringList libraries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.so"), QStringLiteral("*.so.*")}, QDir::Files))
        libraries << dir.filePath(name);
    return libraries;
}

QString RGrammarTrust::QuestionText(const QString& folder)
{
    return QStringLiteral("The configuration loads grammar libraries from the folder '") + folder +
           QStringLiteral("', which is not the program's own grammar folder. A grammar library is a program that "
                          "runs inside Zyq Editor. Load grammar libraries from this folder?");
}

int RGrammarTrust::CheckConfiguredFolder(const QString& folder, bool canAsk)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || real == OwnFolder())
        return -1;
    QStringList unchosen;
    for (const QString& library : LibrariesIn(real))
        if (!IsAllowed(library))
            unchosen << library;
    if (unchosen.isEmpty())
        return -1;
    Choices& choices = TheChoices();
    if (!canAsk || choices.asked.contains(real))
        return 0;
    choices.asked.insert(real);
    const int role =
        R_MessageBox(QMessageBox::Warning, QuestionText(QDir::toNativeSeparators(real)), QStringLiteral("&Yes"),
                     QMessageBox::YesRole, QStringLiteral("&No"), QMessageBox::NoRole);
    if (role != QMessageBox::YesRole)
        return 0;
    for (const QString& library : unchosen)
        Remember(library);
    return 1;
}

void RGrammarTrust::Reset()
{
    Choices& choices = TheChoices();
    const std::lock_guard<std::mutex> lock(choices.mutex);
    choices.libraries.clear();
    choices.storeFile.clear();
    choices.asked.clear();
}
