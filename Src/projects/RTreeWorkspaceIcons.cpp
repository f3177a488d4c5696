// Icons and tool tips of the workspace tree's rows, shared with the application's other file lists.

#include "FormEdit.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProject.h"
#include "RTreeWorkspace.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWorkspaceLink.h"
#include "RWorkspaceTreeWidgetItem.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace {

// Favourite icons by icon name: composed once for the life of the process.
QHash<QString, QIcon> gFavoriteIconCache;

const char* const kHeaderIcons[7][2] = {{nullptr, nullptr},
                                        {"folder_16.png", "folder_open_16.png"},
                                        {"folder_favorite_16.png", "folder_favorite_open_16.png"},
                                        {"folder_recent_16.png", "folder_recent_open_16.png"},
                                        {"folder_bookmark_16.png", "folder_bookmark_open_16.png"},
                                        {"folder_project_16.png", "folder_project_open_16.png"},
                                        {"folder_recentproject_16.png", "folder_recentproject_open_16.png"}};

QIcon PlainIcon(const QString& iconName)
{
    // Loading one QIcon per name keeps a project of many files from reading the image for every row.
    static QHash<QString, QIcon> icons;
    auto it = icons.find(iconName);
    if (it == icons.end())
        it = icons.insert(iconName, QIcon(RTreeWorkspace::kIconPrefix + iconName));
    return *it;
}

QString Line(const QString& text)
{
    return QStringLiteral("<div style='white-space:pre'>") + text + QStringLiteral("</div>");
}

} // namespace

QString RTreeWorkspace::GetFileIconName(const QString& name)
{
    switch (RFileFactory::DetermineFileSource(name)) {
    case 0:
        break;
    case 3:
        return QStringLiteral("chip_16.png");
    default:
        return QStringLiteral("drive_16.png");
    }
    const QString extension = R_GetExtension(TFormEdit::GetFilenameFromTitle(name));
    static const struct
    {
        const char* extension;
        const char* icon;
    } kByExtension[] = {{".zsc", "script_16.png"},
                        {".bt", "template_16.png"},
                        {".syntaxzyq", "syntax_16.png"},
                        {".zpj", "project_16.png"},
                        {".zwk", "workspace_16.png"}};
    for (const auto& entry : kByExtension) {
        if (extension.compare(QLatin1String(entry.extension), Qt::CaseInsensitive) == 0)
            return QLatin1String(entry.icon);
    }
    return QStringLiteral("empty_16.png");
}

QIcon RTreeWorkspace::GetFileIcon(const QString& name, int kind)
{
    const QString iconName = GetFileIconName(name);
    if (kind == kNodeFavorite && gConfig && gConfig->fWorkspaceFavoriteIcons)
        return GetFavoriteFileIcon(iconName, kIconPrefix);
    return PlainIcon(iconName);
}

QIcon RTreeWorkspace::GetFavoriteFileIcon(const QString& iconName, const QString& prefix)
{
    if (auto it = gFavoriteIconCache.constFind(iconName); it != gFavoriteIconCache.constEnd())
        return *it;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const int side = int(std::lround(16 * ratio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        const QRect area(0, 0, 16, 16);
        QIcon(prefix + iconName).paint(&painter, area, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        QIcon(prefix + QStringLiteral("favorite_16.png"))
            .paint(&painter, area, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    const QIcon icon(pixmap);
    gFavoriteIconCache.insert(iconName, icon);
    return icon;
}

int RTreeWorkspace::GetFavoriteIconCacheSize()
{
    return int(gFavoriteIconCache.size());
}

void RTreeWorkspace::UpdateNodeIcon(QTreeWidgetItem* item)
{
    const int header = GetHeaderNodeType(item);
    if (header <= 0)
        return;
    item->setIcon(0, PlainIcon(QLatin1String(kHeaderIcons[header][GetExpanded(header) ? 1 : 0])));
}

void RTreeWorkspace::UpdateNodeIcon(QTreeWidgetItem* item, const QString& name)
{
    if (!item)
        return;
    const RProjectRecord* record = GetProjectRecord(item);
    if (record && record->kind != RProjectRecord::kFile) {
        const bool open = record->open != 0;
        const char* image = record->kind == RProjectRecord::kFolder
                                ? (open ? "folder_open_16.png" : "folder_16.png")
                                : (open ? "folder_live_open_16.png" : "folder_live_16.png");
        item->setIcon(0, PlainIcon(QLatin1String(image)));
        return;
    }
    item->setData(0, Qt::DecorationRole, GetFileIcon(name, item->type()));
}

void RTreeWorkspace::UpdateNodeIcon(QTreeWidgetItem* item, int typeCode, const QString& name)
{
    if (!item)
        return;
    switch (typeCode) {
    case 0:
        UpdateNodeIcon(item, name);
        break;
    case 1:
        item->setIcon(0, PlainIcon(QStringLiteral("script_16.png")));
        break;
    case 2:
        item->setIcon(0, PlainIcon(QStringLiteral("template_16.png")));
        break;
    case 4:
        item->setIcon(0, PlainIcon(QStringLiteral("syntax_16.png")));
        break;
    default:
        item->setIcon(0, QIcon());
        break;
    }
}

QString RTreeWorkspace::CreateToolTip(const QString& name, const QString& filter, const QString& subDirectories)
{
    if (name.isEmpty())
        return QString();
    // Names, filters and folders are the user's text, never markup.
    QString tip = Line(R_HTMLFromPlainText(R_GetPathName(name, true)) + QStringLiteral("<b>") +
                       R_HTMLFromPlainText(R_GetBaseName(name, 0)) + QStringLiteral("</b>"));
    if (!filter.isEmpty())
        tip += Line(QStringLiteral("Filter = ") + R_HTMLFromPlainText(filter));
    if (!subDirectories.isEmpty())
        tip += Line(QStringLiteral("Include Subdirectories = ") + R_HTMLFromPlainText(subDirectories));
    Rint64 size = -1;
    Rint64 time = 0;
    TFormEdit* page = fLink ? fLink->FindEditPtr(name) : nullptr;
    if (page && page->GetFile()) {
        size = page->GetFile()->GetSize();
        time = page->GetFile()->GetWriteTimestamp();
    } else {
        size = R_GetFileSize(name);
    }
    if (size > 0) {
        QString text = QStringLiteral("Size: ") + R_GetFileSizeCommaStr(size) + QStringLiteral(" bytes");
        const QString shortForm = R_GetFileSizeShortStr(size, 1);
        if (!shortForm.isEmpty())
            text += QStringLiteral(" (") + shortForm + QLatin1Char(')');
        tip += Line(text);
    }
    if (time > 0)
        tip += Line(QStringLiteral("Modified on Disk: ") + RFile::DateToString(time));
    return tip;
}
