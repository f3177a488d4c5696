#include "RHotkey.h"

#include "RSettingsStream.h"

#include <QAction>
#include <QKeySequence>

QStringList RHotkey::SeparateKeyList(const QString& text)
{
    QStringList result;
    const qsizetype length = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (text[i] != u',')
            continue;
        // A comma at the end, or the first of two commas, is the comma key itself.
        if (i == length - 1 || text[i + 1] == u',')
            continue;
        result.append(text.mid(start, i - start));
        if (text[i + 1] == u' ')
            ++i;
        start = i + 1;
    }
    if (start < length)
        result.append(text.mid(start));
    return result;
}

QStringList RHotkey::ExtractActionShortcuts(const QAction* action, const RHotkey* hotkey)
{
    if (hotkey)
        return SeparateKeyList(hotkey->EffectiveKeys());
    QStringList result;
    if (!action)
        return result;
    for (const QKeySequence& sequence : action->shortcuts())
        result.append(sequence.toString(QKeySequence::NativeText));
    return result;
}

QString RHotkey::ExtractNameGroup(const QString& objectName)
{
    // Object names are "Action", the menu's word, then the command: ActionSearchFind.
    constexpr qsizetype prefix = 6;
    if (objectName.size() <= prefix)
        return QString();
    qsizetype end = prefix + 1;
    while (end < objectName.size() && !objectName[end].isUpper())
        ++end;
    QString group = objectName.mid(prefix, end - prefix);
    // The menus are titled Templates, Scripts, Window and Find (whose commands keep their older word).
    if (group == u"Template" || group == u"Script")
        group += u's';
    else if (group == u"Windows")
        group.chop(1);
    else if (group == u"Search")
        group = QStringLiteral("Find");
    return group;
}

QString RHotkey::ExtractActionGroup(const QAction* action)
{
    return action ? ExtractNameGroup(action->objectName()) : QString();
}

QString RHotkey::ExtractHotkeyGroup(const RHotkey* hotkey)
{
    if (!hotkey)
        return QString();
    switch (hotkey->type) {
    case -1:
        return ExtractNameGroup(hotkey->name);
    case 0:
        return QStringLiteral("Tools");
    case 1:
    case 2:
    case 6:
        return QStringLiteral("View");
    case 3:
        return QStringLiteral("Scripts");
    case 4:
        return QStringLiteral("Templates");
    case 9:
        return QStringLiteral("File");
    default:
        // Character sets (8) sit in a submenu of their own and show no group.
        return QString();
    }
}

void RHotkey::ApplyShortcuts(QAction* action) const
{
    if (!action)
        return;
    QList<QKeySequence> sequences;
    for (const QString& text : SeparateKeyList(EffectiveKeys()))
        sequences.append(QKeySequence::fromString(text, QKeySequence::NativeText));
    action->setShortcuts(sequences);
}

int RHotkey::Write(FILE* file) const
{
    R_WriteString(name, file);
    R_WriteInt(type, file);
    R_WriteString(defaultKeys, file);
    R_WriteString(keys, file);
    return 0;
}

int RHotkey::Read(FILE* file, int /*version*/)
{
    name.clear();
    type = -1;
    defaultKeys.clear();
    keys.clear();
    deleted = 0;
    R_ReadString(&name, file);
    R_ReadInt(&type, file);
    R_ReadString(&defaultKeys, file);
    R_ReadString(&keys, file);
    return 0;
}

RHotkey* RHotkey::Copy() const
{
    return new RHotkey(*this);
}
