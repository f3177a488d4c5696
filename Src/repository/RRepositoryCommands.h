#pragma once

#include <QMetaObject>
#include <memory>

class QString;
class RChangeRecord;
class RRepository;
class RRepositoryCommandsHost;
class RRepositoryDialogHost;
class RRepositoryDocumentLink;
class RRepositoryFrame;
class RRepositoryOffer;
class TFormEdit;

// The Template and Script Repository commands, Help's repository status and history, and the update checks of the
// repository (gRepository). The window's command slots forward here (tools/catalogue/commands.tsv). Main thread
// only.
class RRepositoryCommands
{
public:
    explicit RRepositoryCommands(RRepositoryCommandsHost& host);
    ~RRepositoryCommands();
    RRepositoryCommands(const RRepositoryCommands&) = delete;
    RRepositoryCommands& operator=(const RRepositoryCommands&) = delete;

    // Opens the dialog (made once) on a page (0 templates, 1 scripts, -2 status, -3 history) or a record, without
    // blocking; fromWelcome brings the welcome page back when it closes.
    void ShowDialog(int page, const RChangeRecord* record, int fromWelcome);
    void TemplateRepository() { ShowDialog(0, nullptr, 0); }
    void ScriptRepository() { ShowDialog(1, nullptr, 0); }
    void RepositoryStatus() { ShowDialog(-2, nullptr, 0); }
    void RepositoryHistory() { ShowDialog(-3, nullptr, 0); }
    // Opens a repository file; one in the repository's temporary folder opens read-only.
    void ShowFile(const QString& filename);
    // Forced: at once and synchronously. 0, the update's code, or 201 when an unforced update went to the
    // background; 1 when nothing was due; -1 without a repository.
    int CheckForUpdate(int force);
    // The records newer than the last seen id; the last seen id moves on to the newest.
    int CheckForNewRecords();

    // Makes the program's repository (gRepository) once: the configuration installs its built-in files through
    // it, and it becomes the offer below, the documents' repository link and the compare versions. frame and
    // dialogHost are the window's side of its installs and dialog; they stay until DestroyRepository.
    void CreateRepository(RRepositoryFrame& frame, RRepositoryDialogHost& dialogHost);
    // Reads the program's repository's catalogue.
    void ReadRepository();
    // Takes back every registration CreateRepository made, then deletes the repository.
    void DestroyRepository();
    // The catalogue that offers templates for a file no configured one matches; CreateRepository sets the
    // program's own, tests may set another. Not owned.
    void SetOffer(RRepositoryOffer* offer) { fOffer = offer; }
    RRepositoryOffer* GetOffer() const { return fOffer; }
    // Offers the catalogue's templates for a file no configured template matched: 1 when one it installed was
    // bound to the document, else 0.
    int OfferTemplates(TFormEdit* window, const QString& fileName, const unsigned char* bytes, int count);

private:
    void DialogClosed();

    RRepositoryCommandsHost& fHost;
    QMetaObject::Connection fClosed;
    std::unique_ptr<RRepository> fRepository;
    std::unique_ptr<RRepositoryDocumentLink> fDocumentLink;
    RRepositoryDialogHost* fDialogHost = nullptr;
    RRepositoryOffer* fOffer = nullptr;
};
