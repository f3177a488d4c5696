#include "RFileDialog.h"

#include "RUtilPath.h"

#include <QFileDialog>

namespace {

RFileDialog::Answer& Hook()
{
    static RFileDialog::Answer hook;
    return hook;
}

QString Normalised(QString path)
{
    if (!path.isEmpty())
        R_EnsureSlash(path, false);
    return path;
}

} // namespace

void RFileDialog::SetAnswerHook(Answer hook)
{
    Hook() = std::move(hook);
}

QStringList RFileDialog::Ask(int kind, QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter)
{
    QStringList answer;
    if (Hook()) {
        answer = Hook()(kind, caption, directory, filter);
    } else {
        switch (kind) {
        case 0:
            answer << QFileDialog::getOpenFileName(parent, caption, directory, filter);
            break;
        case 1:
            answer << QFileDialog::getSaveFileName(parent, caption, directory, filter);
            break;
        case 2:
            answer = QFileDialog::getOpenFileNames(parent, caption, directory, filter);
            break;
        default:
            answer << QFileDialog::getExistingDirectory(parent, caption, directory, QFileDialog::ShowDirsOnly);
            break;
        }
    }
    QStringList result;
    for (const QString& path : answer) {
        if (!path.isEmpty())
            result << Normalised(path);
    }
    return result;
}

QString RFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter, QString*)
{
    return Ask(0, parent, caption, directory, filter).value(0);
}

QString RFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter, QString*)
{
    return Ask(1, parent, caption, directory, filter).value(0);
}

QStringList RFileDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                          const QString& filter, int* selectedFilterIndex)
{
    if (selectedFilterIndex)
        *selectedFilterIndex = 0;
    return Ask(2, parent, caption, directory, filter);
}

QString RFileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory)
{
    return Ask(3, parent, caption, directory, QString()).value(0);
}
