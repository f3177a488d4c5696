#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The standard file dialogs, their answers with trailing separators removed. Main thread only.
class RFileDialog
{
public:
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, QString* selectedFilter = nullptr);
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, QString* selectedFilter = nullptr);
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                        const QString& filter, int* selectedFilterIndex = nullptr);
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory);

    // Answers the dialogs instead of showing them (null: show them): kind 0 open, 1 save, 2 open several,
    // 3 directory; the answer's paths are normalised as the dialogs' are. For tests.
    using Answer =
        std::function<QStringList(int kind, const QString& caption, const QString& directory, const QString& filter)>;
    static void SetAnswerHook(Answer hook);

private:
    static QStringList Ask(int kind, QWidget* parent, const QString& caption, const QString& directory,
                           const QString& filter);
};
