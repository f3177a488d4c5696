#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The toolkit's file dialogs, with every returned path freed of trailing slashes. Tests answer through a hook
// instead of a dialog. Main thread only.
class RFileDialog
{
public:
    RFileDialog() = delete;

    enum Kind
    {
        kOpenFile = 0,
        kSaveFile = 1,
        kOpenFiles = 2,
        kDirectory = 3
    };
    // What the caller asked for.
    struct Request
    {
        Kind kind = kOpenFile;
        QWidget* parent = nullptr;
        QString caption;
        QString dir;
        QString filter;
    };
    // Stands in for the dialog while set: the chosen paths, none for a cancelled dialog (only the first counts
    // for a single name). An empty function brings the dialog back.
    using Answer = std::function<QStringList(const Request&)>;
    static void SetAnswer(Answer answer);

    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr, QFileDialog::Options options = {});
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr, QFileDialog::Options options = {});
    // A folder chooser showing directories only; empty when cancelled.
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString());
    // filterIndex, when given, is set to 0.
    static QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString(), const QString& filter = QString(),
                                        QString* selectedFilter = nullptr, QFileDialog::Options options = {},
                                        int* filterIndex = nullptr);
};
