#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the main window asks of the online repository when a file opens: which available records match the file,
// installing or ignoring them, and the two questions of an offer (its dialogs). The repository (Src/repository)
// implements it; until one is set no offer is made.
//
// Main thread only.
class RRepositoryOffer
{
public:
    // One catalogue record, as an offer lists it.
    struct Record
    {
        int id = 0;
        int type = 0; // 0 template, 1 script
        QString name;
        QString fileMask;
        QByteArray idBytes;
    };

    virtual ~RRepositoryOffer() = default;

    // Available records of type that are neither installed nor ignored, whose mask matches the base name of
    // fileName and whose ID bytes, when they have any, match the first count bytes.
    virtual QList<Record> MatchFilename(int type, const QString& fileName, const unsigned char* bytes, int count) = 0;
    // Installs the record and adds it to the configuration's lists: 0, or negative after reporting why not.
    virtual int Install(const Record& record) = 0;
    // Marks the record as ignored (or no longer ignored), so that it is offered again only when cleared.
    virtual void Ignore(const Record& record, int ignore) = 0;
    // The ask-to-install dialog for the matches of fileName: 1 Install with *selected filled, 11 Ignore, any other
    // value Ask me Later.
    virtual int AskToInstall(int type, const QString& fileName, const QList<Record>& matches, Record* selected) = 0;
    // The terms dialog (installing: while installing a record): nonzero when the user accepted.
    virtual int AskToAcceptTerms(int installing) = 0;
    // Brings the repository dialog up to date when it is shown.
    virtual void RefreshDialog() = 0;
};
