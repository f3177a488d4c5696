#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

class QAction;

// One customised keyboard shortcut: a menu command by its action's object name (type -1) or an entry of a menu
// that is filled from a list, by its menu text. Key texts are native key-sequence texts, several joined by ", ".
// Main thread only (actions are widgets' business).
class RHotkey
{
public:
    // Splits a shortcut text at its separators while keeping the comma key: "Ctrl+,, Ctrl+T" is two entries.
    static QStringList SeparateKeyList(const QString& text);
    // The record's keys (its default keys once deleted), or without a record the action's current shortcuts.
    static QStringList ExtractActionShortcuts(const QAction* action, const RHotkey* hotkey);
    // The menu group of a command, from its object name: ActionFileSave is in File.
    static QString ExtractActionGroup(const QAction* action);
    static QString ExtractNameGroup(const QString& objectName);
    // The menu group a record's entry is shown in, by its type; empty for a null record.
    static QString ExtractHotkeyGroup(const RHotkey* hotkey);

    // Replaces the action's shortcuts by this record's keys; an empty text leaves it without a shortcut.
    void ApplyShortcuts(QAction* action) const;
    // The keys that count now: the default keys while the record is marked deleted.
    const QString& EffectiveKeys() const { return deleted ? defaultKeys : keys; }

    int Write(FILE* file) const;
    // Sets the defaults first, so a short file leaves an empty record.
    int Read(FILE* file, int version);
    RHotkey* Copy() const;

    QString name;
    int type = -1;
    QString defaultKeys;
    QString keys;
    // Not stored: reset to default in the options dialog, dropped from the list when it applies.
    int deleted = 0;
};
