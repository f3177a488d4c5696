#pragma once

#include "FormRepository.h"
#include "RChangeRecord.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RRepositoryDialogHost.h"
#include "RRepositoryFrame.h"
#include "RTemplate.h"
#include "RepositoryFixture.h"

#include <QApplication>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <memory>

// The main window's side of the dialog, recording what the dialog asks of it.
class FakeDialogHost : public RRepositoryDialogHost
{
public:
    void ShowRepositoryFile(const QString& filename) override { shownFiles << filename; }
    void AllocateCompareDialog() override
    {
        ++compareAllocations;
        if (compareCreate)
            compareCreate();
    }
    void UpdateMenuTemplates(int) override { ++templateMenus; }
    void UpdateMenuScripts(int) override { ++scriptMenus; }
    int CheckForRepositoryUpdate(int force) override
    {
        forced << force;
        return update ? update(force) : -1;
    }
    int CheckForRepositoryNewRecords() override { return newRecords ? newRecords() : 0; }
    void ShowRepositoryDialog(int page, const RChangeRecord* record) override
    {
        shownPages << page;
        shownRecords << (record ? record->id : 0);
    }

    QStringList shownFiles;
    QList<int> forced;
    QList<int> shownPages;
    QList<int> shownRecords;
    int compareAllocations = 0;
    int templateMenus = 0;
    int scriptMenus = 0;
    std::function<void()> compareCreate;
    std::function<int(int)> update;
    std::function<int()> newRecords;
};

// One document the frame knows as open.
class DialogFrame : public RRepositoryFrame
{
public:
    RFile* FindFilePtr(const QString& path) override { return open && openPath == path ? open.get() : nullptr; }
    void ReloadFile(RFile* file) override
    {
        if (file == open.get())
            ++reloaded;
    }
    void CloseFile(RFile* file) override
    {
        if (file == open.get())
            open.reset();
    }
    void UpdateAllRepositoryIDs() override {}
    QWidget* GetDialogParent() override { return nullptr; }

    std::unique_ptr<RFile> open;
    QString openPath;
    int reloaded = 0;
};

// The dialog over a database the test writes, the repository as gRepository, the fixture server for downloads and
// every box answered.
class RepoDialogFixture : public RepositoryFixture
{
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        gRepository = fRepository.get();
        fRepository->SetFrame(&fFrame);
        TFormRepository::SetHost(&fHost);
        TFormRepository::fOptions = TFormRepositoryOptions();
        fConfig->fRepositoryTermsUse = 1;
        fConfig->fRepositoryDays = 3;
    }
    void TearDown() override
    {
        fDialog.reset();
        FormRepository = nullptr;
        TFormRepository::SetHost(nullptr);
        fFrame.open.reset();
        RepositoryFixture::TearDown();
    }

    // A published version: its bytes served under the versioned name. kind "template" or "script".
    QByteArray Version(const char* kind, int id, const QString& filename, const QString& version,
                       const QString& category, const QString& date, const QByteArray& bytes,
                       std::initializer_list<std::pair<const char*, QString>> extra = {})
    {
        fServer.Serve(RRepository::FormFilename(filename, version), bytes);
        QByteArray xml = QByteArray("<") + kind + "><id>" + QByteArray::number(id) + "</id>";
        const auto add = [&xml](const char* name, const QString& value) {
            xml += QByteArray("<") + name + ">" + value.toHtmlEscaped().toUtf8() + "</" + name + ">";
        };
        add("filename", filename);
        add("version", version);
        add("category", category);
        add("date", date);
        add("hash", Sha1(bytes));
        for (const auto& [name, value] : extra)
            add(name, value);
        return xml + "</" + kind + ">\n";
    }
    void Load(const QByteArray& xml)
    {
        WriteWorking(xml);
        fRepository->Read();
    }
    TFormRepository* Dialog()
    {
        if (!fDialog) {
            fDialog = std::make_unique<TFormRepository>(nullptr, Qt::Dialog);
            FormRepository = fDialog.get();
        }
        return fDialog.get();
    }
    TFormRepository* Open(int page = 0)
    {
        TFormRepository* dialog = Dialog();
        dialog->Setup(page, nullptr, 1);
        return dialog;
    }
    // Record rows of a record tree, depth first, as their texts.
    static QStringList Rows(QTreeView* tree, bool withCategories = false)
    {
        QStringList rows;
        const QAbstractItemModel* model = tree->model();
        const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                if (withCategories || TFormRepository::GetRepositoryIDFromItem(index) > 0)
                    rows << index.data().toString();
                walk(index);
            }
        };
        walk(QModelIndex());
        return rows;
    }
    // The top-level rows of a record tree.
    static QList<QModelIndex> TopLevel(QTreeView* tree)
    {
        QList<QModelIndex> rows;
        for (int row = 0; row < tree->model()->rowCount(); ++row)
            rows << tree->model()->index(row, 0);
        return rows;
    }
    // The icon of a record row, by cache key.
    static qint64 IconOf(const QModelIndex& index) { return index.data(Qt::DecorationRole).value<QIcon>().cacheKey(); }
    // The cache key of the row icon for the state flags.
    static qint64 Icon(uint32_t flags) { return TFormRepository::RowIcon(flags).cacheKey(); }
    static QString CurrentText(QTreeView* tree) { return tree->currentIndex().data().toString(); }
    // An installed entry as the install leaves it, with the file on disk.
    void InstallEntry(const QString& filename, int repositoryID, const QByteArray& bytes)
    {
        WriteAll(Installed(filename), bytes);
        auto* entry = new RTemplate;
        entry->fName = filename;
        entry->fFilename = "($TEMPLATE_REPOS_DIR)/" + filename;
        entry->fRepositoryID = repositoryID;
        fConfig->AddTemplateInOrder(entry);
        fRepository->CalculateFlags();
    }

    FakeDialogHost fHost;
    DialogFrame fFrame;
    std::unique_ptr<TFormRepository> fDialog;
};
