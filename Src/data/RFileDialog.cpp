#include "RFileDialog.h"

#include "RUtilPath.h"

namespace {

RFileDialog::Answer& AnswerHook()
{
    static RFileDialog::Answer answer;
    return answer;
}

QString Cleaned(QString path)
{
    R_EnsureSlash(path, false);
    return path;
}

QString Single(RFileDialog::Kind kind, QWidget* parent, const QString& caption, const QString& dir,
               const QString& filter)
{
    const QStringList names = AnswerHook()(RFileDialog::Request{kind, parent, caption, dir, filter});
    return names.isEmpty() ? QString() : Cleaned(names.first());
}

} // namespace

void RFileDialog::SetAnswer(Answer answer)
{
    AnswerHook() = std::move(answer);
}

QString RFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                     QString* selectedFilter, QFileDialog::Options options)
{
    if (AnswerHook())
        return Single(kOpenFile, parent, caption, dir, filter);
    return Cleaned(QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options));
}

QString RFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                     QString* selectedFilter, QFileDialog::Options options)
{
    if (AnswerHook())
        return Single(kSaveFile, parent, caption, dir, filter);
    return Cleaned(QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options));
}

QString RFileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (AnswerHook())
        return Single(kDirectory, parent, caption, dir, QString());
    return Cleaned(QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly));
}

QStringList RFileDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                          const QString& filter, QString* selectedFilter, QFileDialog::Options options,
                                          int* filterIndex)
{
    QStringList names = AnswerHook()
                            ? AnswerHook()(Request{kOpenFiles, parent, caption, dir, filter})
                            : QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
    for (QString& name : names)
        name = Cleaned(name);
    names.removeAll(QString());
    if (filterIndex)
        *filterIndex = 0;
    return names;
}
