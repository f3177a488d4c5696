#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RFileIO.h"
#include "RMainGlobals.h"
#include "RTabWidget.h"
#include "RUtilPath.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <sys/stat.h>

namespace {

QByteArray Counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

const QString kOpenError =
    QStringLiteral("Error: A problem occurred loading file '%1'.\nThe file could not be opened.");

} // namespace

using OpenDocument = OpenWindowFixture;

TEST_F(OpenDocument, PlainFileBecomesOneHexTabNamedAfterIt)
{
    const QString name = fDir.Write(QStringLiteral("a&b.bin"), Counting(256));
    TFormEdit* window = nullptr;
    const int result = fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1,
                                                             -1, -1, 1, -1, &window);
    EXPECT_GE(result, 0);
    ASSERT_TRUE(window);
    ASSERT_EQ(gEditList.size(), 1);
    EXPECT_EQ(gEdit, window);
    EXPECT_EQ(window->GetFile()->GetName(), name);
    EXPECT_EQ(window->GetFile()->GetSize(), 256);
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    ASSERT_EQ(window->GetTabWidget(), main);
    ASSERT_EQ(main->count(), 1);
    // A single "&" would turn the next letter into an accelerator.
    EXPECT_EQ(main->tabText(0), QStringLiteral("a&&b.bin"));
    EXPECT_EQ(Status(), QStringLiteral("Opened file '%1'.").arg(name));
    EXPECT_EQ(RecentTop(), name);
    EXPECT_TRUE(window->HasHexInterface());
    EXPECT_FALSE(window->GetFile()->IsReadOnly());
}

TEST_F(OpenDocument, ForceReadOnlyWinsOverTheCaller)
{
    const QString name = fDir.Write(QStringLiteral("w.bin"), Counting(16));
    gConfig->fForceReadOnly = 1;
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->GetFile()->IsReadOnly());
}

// The second open of an unmodified file: view (200, one window) or duplicate (0, a second view of one file).
struct AlreadyOpenCase
{
    const char* label;
    int choice;        // the stored already-open choice
    int duplicateMode; // the caller's
    int answer;        // the question's answer when asked
    bool tick;
    int result;
    int views;
    const char* status;
    int storedChoice;

    friend void PrintTo(const AlreadyOpenCase& c, std::ostream* os) { *os << c.label; }
};

class OpenDocumentAlreadyOpen : public OpenWindowFixture, public ::testing::WithParamInterface<AlreadyOpenCase>
{
};

TEST_P(OpenDocumentAlreadyOpen, ViewsOrDuplicates)
{
    const AlreadyOpenCase& c = GetParam();
    const QString name = fDir.Write(QStringLiteral("x.bin"), Counting(32));
    TFormEdit* first = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &first),
              0);
    gConfig->fOpenDuplicate = c.choice;
    fAnswer = c.answer;
    fTickCheck = c.tick;

    TFormEdit* out = nullptr;
    const int result = fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1,
                                                             c.duplicateMode, -1, 1, -1, &out);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(OpenFileCount(), 1);
    EXPECT_EQ(ViewCount(first), c.views);
    EXPECT_EQ(int(gEditList.size()), c.views);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetFile(), first->GetFile());
    EXPECT_EQ(out != first, c.views == 2);
    EXPECT_EQ(Status(), QString::fromLatin1(c.status).arg(name));
    EXPECT_EQ(gConfig->fOpenDuplicate, c.storedChoice);
    EXPECT_EQ(int(fQuestions.size()), c.choice == 0 && c.duplicateMode == -1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , OpenDocumentAlreadyOpen,
    ::testing::Values(
        AlreadyOpenCase{"ChoiceView", 2, -1, 0, false, 200, 1, "File '%1' is already open.", 2},
        AlreadyOpenCase{"ChoiceDuplicate", 1, -1, 0, false, 0, 2, "Duplicated file '%1'.", 1},
        AlreadyOpenCase{"CallerDuplicates", 2, 1, 0, false, 0, 2, "Duplicated file '%1'.", 2},
        AlreadyOpenCase{"CallerViews", 1, 0, 0, false, 200, 1, "File '%1' is already open.", 1},
        AlreadyOpenCase{"AskedDuplicateTicked", 0, -1, QMessageBox::NoRole, true, 0, 2, "Duplicated file '%1'.", 1},
        AlreadyOpenCase{"AskedViewTicked", 0, -1, QMessageBox::YesRole, true, 200, 1, "File '%1' is already open.", 2},
        // Closed without a button: viewed, and the ticked box stores nothing.
        AlreadyOpenCase{"AskedClosedTicked", 0, -1, QMessageBox::RejectRole, true, 200, 1, "File '%1' is already open.",
                        0}),
    [](const ::testing::TestParamInfo<AlreadyOpenCase>& info) { return std::string(info.param.label); });

TEST_F(OpenDocument, ModifiedOpenFileKeepsItsEditsOnCancel)
{
    const QString name = fDir.Write(QStringLiteral("m.bin"), Counting(8));
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    RFile* file = window->GetFile();
    const unsigned char edit[2] = {0xAA, 0xBB};
    ASSERT_EQ(file->InsertBytes(0, 2, edit, 0, 1), 2);
    ASSERT_TRUE(file->IsModified());

    CloseBoxes(Press(QStringLiteral("&Cancel")));
    TFormEdit* out = nullptr;
    EXPECT_EQ(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &out),
              0);
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].startsWith(QStringLiteral("File '%1' is already open and has been modified.").arg(name)));
    EXPECT_EQ(out, window);
    EXPECT_EQ(gEditList.size(), 1);
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(file->GetSize(), 10);
    unsigned char head[2] = {};
    ASSERT_EQ(file->ReadBytes(0, 2, head, 1), 2);
    EXPECT_EQ(head[0], 0xAA);
    // Keeping the copy asks nothing more of the caller's choices.
    EXPECT_EQ(
        fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, 0, 1, -1),
        0);
    EXPECT_EQ(file->GetSize(), 10);
}

// Names that never become a document: the result, no window, no file object left, the error box and whether
// the name heads the recent files afterwards.
struct FailureCase
{
    const char* label;
    std::function<QString(const TestDir&)> make;
    QString error; // "%1" the name; empty: no box
    bool inRecent;

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }
};

class OpenDocumentFailure : public OpenWindowFixture, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(OpenDocumentFailure, NothingOpensAndTheReasonShows)
{
    const FailureCase& c = GetParam();
    const QString name = c.make(fDir);
    if (name.isEmpty())
        GTEST_SKIP() << "fixture not available here";
    gConfig->fCreateFile = 2;
    CloseBoxes();
    TFormEdit* out = reinterpret_cast<TFormEdit*>(1);
    EXPECT_EQ(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &out, 1),
              -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(gEditList.isEmpty());
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(gEdit, nullptr);
    if (c.error.isEmpty()) {
        EXPECT_TRUE(BoxTexts().isEmpty());
    } else {
        ASSERT_EQ(BoxTexts().size(), 1);
        EXPECT_EQ(BoxTexts()[0], c.error.arg(name));
    }
    EXPECT_EQ(RecentTop() == name, c.inRecent);
    EXPECT_TRUE(Status().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , OpenDocumentFailure,
    ::testing::Values(
        FailureCase{"Missing", [](const TestDir& d) { return d.Path(QStringLiteral("none.bin")); }, kOpenError, true},
        FailureCase{"Wildcard", [](const TestDir& d) { return d.Path(QStringLiteral("x*.bin")); }, kOpenError, false},
        FailureCase{"Folder",
                    [](const TestDir& d) {
                        QDir().mkpath(d.Path(QStringLiteral("sub")));
                        return d.Path(QStringLiteral("sub"));
                    },
                    kOpenError + QStringLiteral("\nIt is a folder."), true},
        FailureCase{"Fifo",
                    [](const TestDir& d) {
                        const QString path = d.Path(QStringLiteral("pipe"));
                        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
                    },
                    kOpenError + QStringLiteral("\nIt is a device. Open drives with -drive: or Open Drive."), true},
        FailureCase{"Device", [](const TestDir&) { return QStringLiteral("/dev/null"); },
                    kOpenError + QStringLiteral("\nIt is a device. Open drives with -drive: or Open Drive."), true},
        FailureCase{"Process", [](const TestDir&) { return QStringLiteral("Process: x (12)"); },
                    QStringLiteral("Error: The process x (12) is no longer running."), false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

TEST_F(OpenDocument, MissingFileIsCreatedOnlyWhenAskedTo)
{
    const QString name = fDir.Path(QStringLiteral("new.bin"));
    CloseBoxes();
    gConfig->fCreateFile = 1;
    // Without askToCreate the stored choice is not consulted.
    EXPECT_EQ(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1),
              -1);
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_EQ(BoxTexts().size(), 1);

    TFormEdit* window = nullptr;
    EXPECT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window, 1),
              0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(QFileInfo(name).size(), 0);
    EXPECT_FALSE(window->GetFile()->IsNew());
    EXPECT_EQ(Status(), QStringLiteral("Created file '%1'.").arg(name));
    EXPECT_TRUE(fQuestions.empty());
}

TEST_F(OpenDocument, MissingFileQuestionStoresTheTickedAnswer)
{
    CloseBoxes();
    // "&Ignore" answered now: no error box.
    gConfig->fCreateFile = 0;
    fAnswer = QMessageBox::RejectRole;
    fTickCheck = true;
    const QString ignored = fDir.Path(QStringLiteral("i.bin"));
    EXPECT_EQ(fWindow->MainDocumentOpen()->OpenFile(true, ignored, nullptr, false, 0, true, true, nullptr, -1, -1, -1,
                                                    -1, 1, -1, nullptr, 1),
              -1);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].text,
              QStringLiteral("File '%1' does not exist. Would you like to create the file?").arg(ignored));
    EXPECT_EQ(fQuestions[0].buttons, QStringList({"&Create", "&Ignore", ""}));
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(gConfig->fCreateFile, 2);

    gConfig->fCreateFile = 0;
    fAnswer = QMessageBox::AcceptRole;
    const QString made = fDir.Path(QStringLiteral("c.bin"));
    EXPECT_GE(fWindow->MainDocumentOpen()->OpenFile(true, made, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, nullptr, 1),
              0);
    EXPECT_TRUE(QFileInfo::exists(made));
    EXPECT_EQ(gConfig->fCreateFile, 1);
}

// A never-saved name with its id is made again in memory, never on disk, and untitled templates and scripts get
// their comment header.
struct UnsavedCase
{
    const char* name;
    int headerLines; // as the editor counts them, the empty last one included; 0 for no header

    friend void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.name; }
};

class OpenDocumentUnsaved : public OpenWindowFixture, public ::testing::WithParamInterface<UnsavedCase>
{
};

TEST_P(OpenDocumentUnsaved, RecreatedInMemoryWithItsID)
{
    const UnsavedCase& c = GetParam();
    const QUuid uid = QUuid::createUuid();
    const QString name = QString::fromLatin1(c.name);
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fDir.Path(QString())));
    TFormEdit* window = nullptr;
    const int result =
        fWindow->MainDocumentOpen()->OpenFile(true, name + QLatin1Char('|') + uid.toString(), nullptr, false, 0, true,
                                              true, nullptr, -1, -1, -1, -1, 1, -1, &window);
    QDir::setCurrent(cwd);
    EXPECT_GE(result, 0);
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    EXPECT_EQ(file->GetName(), name);
    ASSERT_TRUE(file->GetUniqueID());
    EXPECT_EQ(*file->GetUniqueID(), uid);
    EXPECT_TRUE(file->IsNew());
    EXPECT_FALSE(QFileInfo::exists(fDir.Path(name)));
    EXPECT_EQ(Status(), QStringLiteral("Created file '%1'.").arg(name));
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    EXPECT_EQ(int(bytes.count('\n')), std::max(c.headerLines - 1, 0));
    EXPECT_EQ(bytes, RMainDocumentNew::GetHeaderText(RMainDocumentNew::CalculateFileTypeFromFilename(name)));
    // Its id finds it again.
    EXPECT_EQ(fWindow->FindFilePtr(name + QLatin1Char('|') + uid.toString(), 0), file);
}

INSTANTIATE_TEST_SUITE_P(, OpenDocumentUnsaved,
                         ::testing::Values(UnsavedCase{"Untitled4", 0}, UnsavedCase{"Template2.bt", 13},
                                           UnsavedCase{"Script7.zsc", 11}),
                         [](const ::testing::TestParamInfo<UnsavedCase>& info) { return std::to_string(info.index); });

TEST_F(OpenDocument, DialogOpensEveryChosenNameAndRemembersTheFolder)
{
    const QString a = fDir.Write(QStringLiteral("a.bin"), Counting(4));
    const QString b = fDir.Write(QStringLiteral("b.bin"), Counting(5));
    fChosen = {a, b};
    EXPECT_EQ(fWindow->MainDocumentOpen()->OpenFileDialog(2, QString()), 0);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].kind, RFileDialog::kOpenFiles);
    EXPECT_EQ(fDialogs[0].caption, QStringLiteral("Open Template"));
    EXPECT_EQ(fDialogs[0].filter, QStringLiteral("Binary Templates (*.bt);;All Files (*)"));
    ASSERT_EQ(gEditList.size(), 2);
    // Only the last one is selected.
    EXPECT_EQ(gEdit->GetFile()->GetName(), b);
    EXPECT_EQ(RecentTop(), b);
    EXPECT_EQ(gConfig->fRecentFiles.Get(1), a);
    EXPECT_EQ(gConfig->fLastTemplateDir, R_GetPathName(a, true));

    // Cancelled: nothing more opens.
    fChosen.clear();
    fWindow->on_ActionFileOpen_triggered();
    ASSERT_EQ(fDialogs.size(), 2u);
    EXPECT_EQ(fDialogs[1].caption, QStringLiteral("Open File"));
    EXPECT_EQ(fDialogs[1].filter, QStringLiteral("All Files (*)"));
    EXPECT_EQ(gEditList.size(), 2);
}

TEST_F(OpenDocument, FrameShowsTheOpenedFileAsHexRowsOfSixteen)
{
    fFrame->show();
    QCoreApplication::processEvents();
    const QString name = fDir.Write(QStringLiteral("shown.bin"), Counting(256));
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    ASSERT_TRUE(window);
    QCoreApplication::processEvents();
    const QImage image = fFrame->grab().toImage();
    QDir().mkpath(QStringLiteral("grabs"));
    EXPECT_TRUE(image.save(QStringLiteral("grabs/OpenDocument.HexTab.png")));

    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->HasHexInterface());
    EXPECT_EQ(window->GetDataWidth(), 16);
    EXPECT_EQ(window->GetNumRows(0), 16);
    const QRect page(window->mapTo(fFrame, QPoint(0, 0)), window->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), fFrame->size()).contains(page));
    EXPECT_GT(page.width(), fFrame->width() / 2);
    EXPECT_GT(page.height(), fFrame->height() / 3);
    EXPECT_EQ(window->GetTabWidget()->tabText(window->GetTabWidget()->indexOf(window)), QStringLiteral("shown.bin"));
}

TEST_F(OpenDocument, RecentEntriesShowFileAndClearing)
{
    const QString a = fDir.Write(QStringLiteral("r1.bin"), Counting(4));
    const QString b = fDir.Write(QStringLiteral("r2.bin"), Counting(4));
    // A recent-files entry carries its name as its tool tip.
    QAction entry(QStringLiteral("&1 r1.bin"), fWindow);
    entry.setToolTip(a);
    QObject::connect(&entry, &QAction::triggered, fWindow, &TFormZyqEd::On_ActionOpenRecent_triggered);
    entry.trigger();
    ASSERT_EQ(gEditList.size(), 1);
    TFormEdit* first = gEdit;
    EXPECT_EQ(first->GetFile()->GetName(), a);

    // Showing an open file selects it; showing another opens it.
    fWindow->MainDocumentOpen()->ShowFile(b);
    ASSERT_EQ(gEditList.size(), 2);
    EXPECT_EQ(gEdit->GetFile()->GetName(), b);
    fWindow->MainDocumentOpen()->ShowFile(a);
    EXPECT_EQ(gEditList.size(), 2);
    EXPECT_EQ(gEdit, first);

    CloseBoxes(Press(QStringLiteral("Can&cel")));
    fWindow->MainDocumentOpen()->ClearRecentFiles();
    EXPECT_EQ(gConfig->fRecentFiles.GetCount(), 2);
    CloseBoxes(Press(QStringLiteral("&Clear")));
    fWindow->MainDocumentOpen()->ClearRecentFiles();
    EXPECT_EQ(gConfig->fRecentFiles.GetCount(), 0);
    EXPECT_EQ(BoxTexts(),
              QStringList{QStringLiteral("Are you sure you want to clear all files from the Recent Files list?")});
}

namespace {

// Refuses every open of one path with EACCES, as a file the user may not read.
class DenyingIO : public RFileIO
{
public:
    explicit DenyingIO(QByteArray path) : fPath(std::move(path)) {}
    int Open(const char* path, int flags, int mode) override
    {
        if (fPath == path) {
            errno = EACCES;
            return -1;
        }
        return RFileIO::Open(path, flags, mode);
    }

private:
    QByteArray fPath;
};

} // namespace

TEST_F(OpenDocument, SystemErrorTextIsTheReasonOfAFailedOpen)
{
    const QString name = fDir.Write(QStringLiteral("locked.bin"), Counting(4));
    DenyingIO io(QFile::encodeName(name));
    R_SetFileIO(&io);
    CloseBoxes();
    const int result = fWindow->MainDocumentOpen()->OpenFile(true, name);
    R_SetFileIO(nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(gEditList.isEmpty());
    EXPECT_EQ(BoxTexts(),
              QStringList{kOpenError.arg(name) + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(EACCES))});
}
