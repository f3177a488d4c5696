#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QTemporaryFile;

// A print job into a PDF file: the pages go to a temporary file beside the chosen one, which replaces it only when
// the job finished and the file is whole. A cancelled job, a folder that cannot be written and a full disk thus
// leave no partial file and the old file of that name as it was. A job for a printer passes through untouched.
//
// Main thread only.
class RPrintOutputFile
{
public:
    explicit RPrintOutputFile(QPrinter* printer);
    ~RPrintOutputFile();
    RPrintOutputFile(const RPrintOutputFile&) = delete;
    RPrintOutputFile& operator=(const RPrintOutputFile&) = delete;

    // Points the printer at the temporary file; false, with the reason in Error, when the folder cannot take it.
    bool Begin();
    // After the printer's painter ended: a finished job's file takes the chosen name, a cancelled one is removed.
    // False, with the reason in Error, when the file could not be written whole (it is removed then).
    bool Finish(bool cancelled);
    QString Error() const { return fError; }

    // The file name the print dialog offers for a document: its name with ".pdf" for its last suffix, in its
    // folder (the home folder for a document that has none yet).
    static QString DefaultName(const QString& documentName);

private:
    void Restore();

    QPrinter* fPrinter;
    QString fTarget;
    std::unique_ptr<QTemporaryFile> fTemporary;
    QString fError;
};
