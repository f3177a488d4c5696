// Documents the user never made by hand get recovery files as Ctrl+N documents do: one a script creates and fills,
// one a script opens and edits, a paste into a new document and an import. After a crash (the recovery folder as it
// stood, every document gone unsaved) the next start offers each of them and brings back its bytes exactly.

#include "ExecuteFixture.h"
#include "RConfig.h"
#include "RListInt.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <functional>

namespace {

QByteArray Bytes(RFile* file)
{
    QByteArray bytes(qsizetype(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

QByteArray Numbered(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

} // namespace

class RecoveryScriptDocuments : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        gConfig->fRecoveryOn = 1;
        gConfig->fRecoveryInterval = 1;
        gConfig->SetRecoveryDir(fDir.Path(QStringLiteral("rec")));
        fWindow->fRecoveryManager = Manager();
        fWindow->ApplyRecoveryOptions();
        Manager()->fDiskFree = [](const QString&) { return Ruint64(1) << 40; };
    }
    void TearDown() override
    {
        fWindow->fRecoveryManager = nullptr;
        ExecuteFixture::TearDown();
    }
    RRecoveryManager* Manager() const { return fWindow->fRecoveryOwner.get(); }

    // Turns the event loop until every document's recovery file is written.
    bool WaitWritten(const std::vector<RFile*>& files)
    {
        QDeadlineTimer deadline(60000);
        const auto written = [&] {
            for (RFile* file : files) {
                const auto* entry = static_cast<const RRecoveryEntry*>(file->GetRecoveryEntry());
                if (file->GetRecoveryState() != RRecoveryManager::kStateSaved || !entry ||
                    !QFile::exists(entry->fRecoveryFilename))
                    return false;
            }
            return true;
        };
        while (!written()) {
            if (deadline.hasExpired())
                return false;
            TurnEvents(20);
        }
        return true;
    }
};

TEST_F(RecoveryScriptDocuments, ScriptPasteAndImportDocumentsAreOfferedAfterACrashAndComeBackByteForByte)
{
    const QString opened = fDir.Write(QStringLiteral("opened.bin"), Numbered(16));
    const QString hex = fDir.Write(QStringLiteral("data.hex"), ":0400000001020304F2\n:00000001FF\n");
    QByteArray expectedOpened = Numbered(16);
    expectedOpened[2] = char(0x55);
    expectedOpened.prepend(QByteArray(2, char(0x77)));

    // Made by hand, for comparison: Ctrl+N and a typed byte.
    fWindow->ActionFileNew->trigger();
    ASSERT_TRUE(gEdit);
    RFile* typed = gEdit->GetFile();
    const unsigned char x = 'x';
    typed->InsertBytes(0, 1, &x, 0, 1);

    // A script: a new document it fills, and a file it opens and edits.
    const QString script = Source(QStringLiteral("make.1sc"), "FileNew();\n"
                                                              "InsertBytes(0, 6);\n"
                                                              "WriteString(0, \"Hello!\");\n"
                                                              "FileOpen(\"" +
                                                                  opened.toUtf8() +
                                                                  "\");\n"
                                                                  "WriteUByte(2, 0x55);\n"
                                                                  "InsertBytes(0, 2, 0x77);\n");
    ASSERT_EQ(Queue(1, gEdit, script), 0);
    ASSERT_TRUE(WaitIdle());
    RFile* made = nullptr;
    RFile* edited = fWindow->FindFilePtr(opened, 0);
    for (RFile* file : RFile::GetOpenFiles())
        if (file != typed && file != edited && file->IsNew())
            made = file;
    ASSERT_TRUE(made && edited);
    ASSERT_EQ(Bytes(made), QByteArray("Hello!"));
    ASSERT_EQ(Bytes(edited), expectedOpened);

    // A paste into a new document.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
    fWindow->ActionFileNew->trigger();
    RFile* pasted = gEdit->GetFile();
    fWindow->ActionEditPaste->trigger();
    ASSERT_EQ(Bytes(pasted), QByteArray("pasted text"));

    // An import.
    RDocumentLink* link = nullptr;
    ASSERT_EQ(fWindow->ImportFile(hex, 4, 1, &link), 0);
    ASSERT_TRUE(link);
    RFile* imported = link->GetFile();

    const std::vector<RFile*> files{typed, made, edited, pasted, imported};
    ASSERT_TRUE(WaitWritten(files)) << "not every document got its recovery file";
    struct Kept
    {
        QString name;
        QByteArray bytes;
    };
    std::vector<Kept> kept;
    for (RFile* file : files)
        kept.push_back({file->GetFilenameWithUID(), Bytes(file)});

    // The crash: the recovery folder stays as it was, the documents are gone unsaved.
    const QString crashed = fDir.Path(QStringLiteral("rec-after-crash"));
    CopyFolder(fDir.Path(QStringLiteral("rec")), crashed);
    for (RFile* file : files)
        fWindow->MainSaveClose()->CloseFile(file, false, false);
    ASSERT_TRUE(RFile::GetOpenFiles().size() <= 1u);

    // The next start: every document is offered, and recovered it holds its bytes again.
    gConfig->SetRecoveryDir(crashed);
    fWindow->ApplyRecoveryOptions();
    EXPECT_EQ(Manager()->GetNumEntries(), int(kept.size()));
    RList offered;
    std::vector<TFormEdit*> windows;
    for (const Kept& k : kept) {
        TFormEdit* window = nullptr;
        fWindow->MainDocumentOpen()->OpenFile(false, k.name, &offered, false, 0, false, false, nullptr, -1, -1, 1, 0, 0,
                                              -1, &window, 0, 0);
        windows.push_back(window);
    }
    ASSERT_EQ(offered.GetCount(), int(kept.size())) << "a document was not offered for recovery";
    RListInt all;
    for (int i = 0; i < offered.GetCount(); ++i)
        all.Add(1);
    Manager()->RecoverFileList(&offered, &all);
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i].name.toStdString());
        ASSERT_TRUE(windows[i]);
        EXPECT_EQ(Bytes(windows[i]->GetFile()), kept[i].bytes);
        EXPECT_TRUE(windows[i]->GetFile()->IsModified());
    }
}
