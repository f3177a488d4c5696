#include "FormNewVersion.h"
#include "FormStartup.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RHelp.h"
#include "RRepository.h"
#include "RRepositoryListModel.h"
#include "RStartPageHost.h"
#include "RTheme.h"
#include "RUtilInterface.h"
#include "RUtilText.h"

#include <QUrl>

namespace {

constexpr int kSlotText = 48;
constexpr char kNewsHead[] = "<ZyqEditorNews ";
constexpr char kVersionOpen[] = "<newversion>";
constexpr char kVersionClose[] = "</newversion>";

// The lines of a news text when its head and line count make it news, else none.
QStringList NewsLines(const QString& news)
{
    if (!news.startsWith(QLatin1String(kNewsHead)))
        return {};
    QStringList lines = news.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return {};
    return lines;
}

// The running version's part at a position: 17, 0, then 1 for every further part.
int RunningPart(int position)
{
    return position < 3 ? kProgramVersion[position] : kProgramVersion[2];
}

// -1 when the running version lies below the limit, 1 above it, 0 when every readable part is equal.
int CompareWithRunning(const QString& limit)
{
    const QStringList parts = limit.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int part = parts[i].toInt(&ok, 10);
        if (!ok)
            continue;
        const int running = RunningPart(i);
        if (running != part)
            return running < part ? -1 : 1;
    }
    return 0;
}

} // namespace

bool TFormStartup::CheckNewsVersion(const QString& minVersion, const QString& maxVersion)
{
    if (!minVersion.isEmpty() && CompareWithRunning(minVersion) < 0)
        return false;
    if (!maxVersion.isEmpty() && CompareWithRunning(maxVersion) > 0)
        return false;
    return true;
}

QString TFormStartup::BuildNews(const QString& news, const QString& colour)
{
    const QStringList lines = NewsLines(news);
    QString text;
    const QString font = QStringLiteral("<font color='") + colour + QStringLiteral("'>");
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(QLatin1String("<item ")))
            continue;
        const QString minVersion = R_ParseNewsValue(line, "minVersion");
        const QString maxVersion = R_ParseNewsValue(line, "maxVersion");
        if (!CheckNewsVersion(minVersion, maxVersion))
            continue;
        const QString link = R_ParseNewsValue(line, "link");
        const bool bold = !R_ParseNewsValue(line, "bold").isEmpty();
        const QString title = R_ParseNewsValue(line, nullptr);
        text += font + QStringLiteral("-</font> <a style=\"text-decoration:none;\" href=\"") + link +
                QStringLiteral("\">") + font + (bold ? QStringLiteral("<b>") : QString()) + title +
                (bold ? QStringLiteral("</b>") : QString()) + QStringLiteral("</font></a><br>\n");
    }
    return text;
}

void TFormStartup::ShowNews()
{
    const QString news = gConfig ? gConfig->GetNews() : QString();
    const QString colour = (gTheme ? gTheme->GetQColor(kSlotText) : QColor()).name(QColor::HexRgb);
    const QString items = BuildNews(news, colour);
    // An empty panel would leave the user wondering whether the news failed to load.
    EditNews->setHtml(items.isEmpty() ? QStringLiteral("<font color='") + colour +
                                            QStringLiteral("'><i>There is no news at this time.</i></font>")
                                      : items);
}

bool TFormStartup::ExtractNewVersion()
{
    if (!gConfig)
        return false;
    const QStringList lines = NewsLines(gConfig->GetNews());
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(QLatin1String(kVersionOpen)))
            continue;
        const qsizetype start = qsizetype(sizeof(kVersionOpen) - 1);
        const qsizetype end = line.indexOf(QLatin1String(kVersionClose), start);
        if (end < 0)
            continue;
        gConfig->fNewestVersion = line.mid(start, end - start);
        return true;
    }
    return false;
}

int TFormStartup::CheckNewVersion(int skipShown)
{
    if (!gConfig)
        return 0;
    ExtractNewVersion();
    const QString newest = gConfig->fNewestVersion;
    if (newest.isEmpty() || R_CompareVersion(newest) <= 0)
        return 0;
    if (skipShown && newest == gConfig->fVersionShown)
        return 0;
    if (!FormNewVersion)
        FormNewVersion = new TFormNewVersion(fHost ? fHost->GetMainWindow() : nullptr,
                                             Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                 Qt::WindowCloseButtonHint);
    FormNewVersion->Setup(newest);
    FormNewVersion->exec();
    gConfig->fVersionShown = newest;
    gConfig->Write();
    return 1;
}

QString TFormStartup::NewsLinkAddress(const QString& path)
{
    if (!gConfig)
        return QString();
    // Only the path of a link counts, so a link naming another site still lands on the maker's.
    QString relative = path;
    while (relative.startsWith(QLatin1Char('/')) || relative.startsWith(QLatin1Char('\\')))
        relative.remove(0, 1);
    const QUrl base(gConfig->GetWebAddress());
    QUrl target = base;
    target.setPath(base.path() + relative, QUrl::DecodedMode);
    if (!target.isValid() || base.host().isEmpty() || target.host() != base.host() || target.scheme() != base.scheme())
        return QString();
    return target.toString(QUrl::FullyEncoded);
}

void TFormStartup::on_EditNews_anchorClicked(const QUrl& link)
{
    const QString path = link.path(QUrl::FullyDecoded);
    if (path == QLatin1String("-tutorial")) {
        if (fHost)
            fHost->ShowTutorial(0);
    } else if (path == QLatin1String("-tutorialwriting")) {
        if (fHost)
            fHost->ShowTutorial(1);
    } else if (path == QLatin1String("-tutorialrepository")) {
        if (fHost)
            fHost->ShowTutorial(2);
    } else if (path == QLatin1String("-repositorydialog")) {
        if (fHost)
            fHost->ShowRepositoryDialog(0, nullptr, 0);
    } else if (path == QLatin1String("-choosetheme")) {
        if (fHost)
            fHost->ShowOptions(6);
    } else if (path.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        const int tag = path.mid(1).toInt(&ok, 10);
        RHelp::ShowTopicByTag(ok ? tag : 0);
    } else {
        const QString address = NewsLinkAddress(path);
        if (!address.isEmpty())
            R_OpenBrowser(address);
    }
}

void TFormStartup::UpdateRepositoryNews()
{
    fRepositoryModel->Reset();
}

void TFormStartup::on_ListRepository_activated(const QModelIndex& index)
{
    if (!fHost)
        return;
    const int rows = RRepositoryListModel::GetNumRecordRows();
    const int count = gRepository ? gRepository->GetNumChangeRecords() : 0;
    const int number = count - 1 - index.row();
    if (index.isValid() && index.row() < rows && number >= 0 && number < count) {
        if (const RChangeRecord* record = gRepository->GetChangeRecord(number)) {
            fHost->ShowRepositoryDialog(-1, record, 0);
            return;
        }
    }
    fHost->ShowRepositoryDialog(-3, nullptr, 0);
}
