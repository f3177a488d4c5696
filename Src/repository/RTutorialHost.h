#pragma once

#include <QString>

class RFile;

// What the three tutorial windows need of the main window, which registers itself at start-up
// (TFormTutorial::SetHost): the open files, opening and closing them, and the commands that the tutorials' links
// lead to. Main thread only.
class RTutorialHost
{
public:
    virtual ~RTutorialHost() = default;
    // The document file that has path open, else null.
    virtual RFile* FindFilePtr(const QString& path) = 0;
    // Makes the first view of the open file the current document.
    virtual void SelectFile(const QString& path) = 0;
    // Closes every view of the file, asking to save changes: 0, or -1 when a close was refused.
    virtual int CloseFile(RFile* file) = 0;
    // Opens the file as the File Open command does, so that the templates set to run on it run.
    virtual void OpenFile(const QString& path) = 0;
    // The main window's tutorial commands: 0 the introduction, 1 writing templates, 2 using the repository.
    virtual void ShowTutorial(int which) = 0;
    // The repository dialog on its templates.
    virtual void ShowTemplateRepository() = 0;
};
