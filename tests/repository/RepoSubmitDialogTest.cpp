// The submit dialog: its summary of the header checked against the repository's rules, what it enables and shows,
// the e-mail check, and the two writers that add a category or a history entry into the open document.

#include "EventWait.h"
#include "FormRepositoryTerms.h"
#include "HelpViewer.h"
#include "RRepositoryDocumentLink.h"
#include "RUtilMask.h"
#include "RepoSubmitFixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

const QString kOk = QStringLiteral("<tr><td>%1: <td>%2");
const QString kMissing =
    QStringLiteral("<tr><td>%1: <td><font color=red>(Error: Missing the '%1' section in the comments header.)</font>");
const QString kError = QStringLiteral("<tr><td>%1: <td><font color=red>(Error: %2)</font>");
const QString kNoHistory = QStringLiteral("<tr><td>History: <tr><td colspan=2>&nbsp; &nbsp; <font color=red>(Error: "
                                          "Missing the history information for version '%1')</font>");

QByteArray Header(const QByteArray& file, const QByteArray& version, const QByteArray& history,
                  const QByteArray& category = "Misc")
{
    QByteArray text = "//------------------------------------------------\n"
                      "//      File: " +
                      file +
                      "\n"
                      "//   Authors: Ann\n"
                      "//   Version: " +
                      version +
                      "\n"
                      "//   Purpose: Probes files\n"
                      "//            of every kind.\n";
    if (!category.isEmpty())
        text += "//  Category: " + category + "\n";
    text += "// File Mask: *.zyqp\n";
    if (!history.isEmpty())
        text += "//   History: \n" + history;
    return text + "//------------------------------------------------\nstruct X { int a; } x;\n";
}

class RepoSubmitDialog : public RepoSubmitFixture
{
protected:
    void SetUp() override
    {
        RepoSubmitFixture::SetUp();
        Load(Version("template", 1, "ZyqProbe.bt", "1.0", "Misc", "2026-01-01", "v1.0\n") +
             Version("template", 2, "ZyqProbe.bt", "1.1", "Misc", "2026-01-02", "v1.1\n") +
             Version("template", 3, "Other.bt", "1.0", "Images", "2026-01-03", "o\n") +
             Version("script", 4, "Tool.zsc", "1.0", "Text", "2026-01-04", "s\n") +
             Version("template", 5, "Gone.bt", "2.0", "Misc", "2026-01-05", "g\n") +
             "<delete><id>6</id><filename>Gone.bt</filename><version>2.0</version></delete>\n");
    }
    static QString Summary(TFormRepositorySubmit* dialog) { return dialog->GetSummaryHtml(); }
    static bool Shown(QWidget* widget) { return !widget->isHidden(); }
};

TEST_F(RepoSubmitDialog, MissingKeysGiveOneRedRowEach)
{
    TFormEdit* document = OpenDocument("Bare.bt", "// Override: 0\n// ID Regex: ^x\n// Edit As: Hex\nint x;\n");
    TFormRepositorySubmit* dialog = Dialog();
    dialog->Setup(0, document);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Repository - Submit"));
    const QString expected = QStringLiteral("<table>") + kMissing.arg("File") + kMissing.arg("Authors") +
                             kMissing.arg("Version") + kMissing.arg("Purpose") + kMissing.arg("Category") +
                             kOk.arg("Override", "0") + QStringLiteral("</table>");
    EXPECT_EQ(Summary(dialog), expected);
    EXPECT_EQ(dialog->LabelInfo->text(),
              QStringLiteral("The following information has been extracted from the comments at the beginning of the "
                             "template. <font color=red>Please correct the following errors before submitting your "
                             "file:</font>"));
    EXPECT_FALSE(dialog->GetSubmitButton()->isEnabled());
    EXPECT_TRUE(Shown(dialog->GroupCategory));
    EXPECT_FALSE(Shown(dialog->GroupContact));
    EXPECT_EQ(dialog->GroupHistory->title(), QStringLiteral("History Information"));
    EXPECT_FALSE(Shown(dialog->GroupHistory)) << "no version: slot 14 and the version are both empty";
    // The categories of templates, first chosen.
    QStringList categories;
    for (int i = 0; i < dialog->ComboCategory->count(); ++i)
        categories << dialog->ComboCategory->itemText(i);
    EXPECT_EQ(categories, fRepository->GetCategoryList(0));
    EXPECT_TRUE(categories.contains("Images"));
    EXPECT_FALSE(categories.contains("Text"));
    EXPECT_EQ(dialog->ComboCategory->currentIndex(), 0);
}

TEST_F(RepoSubmitDialog, FileNameVersionAndIDBytesChecks)
{
    QString idMessage;
    ASSERT_FALSE(R_CheckIDBytesValid(QStringLiteral("4G"), &idMessage));
    const struct
    {
        const char* name;
        int type;
        QByteArray header;
        QString row0;
        QString versionRow;
        QString updates;
    } cases[] = {
        {"Renamed.bt", 0, Header("ZyqProbe.bt", "1.2", ""),
         kError.arg("File", "File name 'ZyqProbe.bt' does not match the file name of the current file 'Renamed.bt'."),
         kOk.arg("Version", "1.2"), QString()},
        {"Tool.bt", 1, Header("Tool.bt", "2.0", ""),
         kError.arg("File", "File name 'Tool.bt' must have the extension '.zsc'."), kOk.arg("Version", "2.0"),
         QString()},
        {"Tool.zsc", 0, Header("Tool.zsc", "2.0", ""),
         kError.arg("File", "File name 'Tool.zsc' must have the extension '.bt'."), kOk.arg("Version", "2.0"),
         QString()},
        {"ZyqProbe.bt", 0, Header("ZyqProbe.bt", "1.2a", ""), kOk.arg("File", "ZyqProbe.bt"),
         kError.arg("Version", "The version number '1.2a' must contain only numbers or periods."), QString()},
        {"ZyqProbe.bt", 0, Header("ZyqProbe.bt", "1.1", ""), kOk.arg("File", "ZyqProbe.bt"),
         kError.arg("Version", "Version number must be greater than '1.1'."), "1.1"},
        {"ZyqProbe.bt", 0, Header("ZyqProbe.bt", "1.2", ""), kOk.arg("File", "ZyqProbe.bt"), kOk.arg("Version", "1.2"),
         "1.1"},
        {"Gone.bt", 0, Header("Gone.bt", "2.0", ""), kOk.arg("File", "Gone.bt"),
         kError.arg("Version", "Version number must be greater than '2.0'."), QString()},
    };
    for (const auto& c : cases) {
        TFormEdit* document = OpenDocument(c.name, c.header);
        TFormRepositorySubmit* dialog = Dialog();
        dialog->Setup(c.type, document);
        const QString summary = Summary(dialog);
        EXPECT_TRUE(summary.startsWith(QStringLiteral("<table>") + c.row0)) << c.name << summary.toStdString();
        EXPECT_TRUE(summary.contains(c.versionRow)) << c.name << summary.toStdString();
        EXPECT_EQ(dialog->GetHeaderValues()[3], c.updates) << c.name;
        EXPECT_EQ(summary.contains(kOk.arg("Updates Version", c.updates)), !c.updates.isEmpty())
            << summary.toStdString();
        EXPECT_EQ(summary.contains("Updates Version"), !c.updates.isEmpty()) << summary.toStdString();
    }
    TFormEdit* document = OpenDocument("Ids.bt", Header("Ids.bt", "1.0", "//   1.0 2026-01-01 A: x\n")
                                                     .replace("*.zyqp", "*.x\n"
                                                                        "//  ID Bytes: 4G"));
    TFormRepositorySubmit* dialog = Dialog();
    dialog->Setup(0, document);
    EXPECT_TRUE(Summary(dialog).contains(kError.arg("ID Bytes", "Invalid ID Bytes: " + idMessage + ".")))
        << Summary(dialog).toStdString();
}

TEST_F(RepoSubmitDialog, HistoryRowsAndTheirErrors)
{
    const QString entry = QStringLiteral("<tr><td>&nbsp; &nbsp; %1:<td>%2");
    const QString missing = QStringLiteral(
        "<tr><td>&nbsp; &nbsp; %1:<td><font color=red>(Error: Missing the %2 in the history for this version).</font>");
    const struct
    {
        QByteArray history;
        QString rows;
        bool errors;
    } cases[] = {
        {"", kNoHistory.arg("1.2"), true},
        {"//   1.1   2026-01-02 Ann: Older.\n", kNoHistory.arg("1.2"), true},
        {"//   1.2 no colon here\n",
         "<tr><td>History: <tr><td colspan=2>&nbsp; &nbsp; <font color=red>(Error: Could not parse first line in the "
         "History. A colon ':' was not found)</font>",
         true},
        {"//   1.2   2026-02-01 Ann: Newer.\n//                          More.\n",
         "<tr><td>History: " + entry.arg("Version", "1.2") + entry.arg("Date", "2026-02-01") +
             entry.arg("Author", "Ann") + entry.arg("Changes", "Newer. More."),
         false},
        {"//   1.2 Ann: \n",
         "<tr><td>History: " + entry.arg("Version", "1.2") + missing.arg("Date", "date") + entry.arg("Author", "Ann") +
             missing.arg("Changes", "changes"),
         true},
    };
    for (const auto& c : cases) {
        TFormEdit* document = OpenDocument("ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", c.history));
        TFormRepositorySubmit* dialog = Dialog();
        dialog->Setup(0, document);
        EXPECT_TRUE(Summary(dialog).endsWith(c.rows + "</table>")) << Summary(dialog).toStdString();
        EXPECT_EQ(dialog->GetSubmitButton()->isEnabled(), !c.errors) << c.history.constData();
        EXPECT_EQ(Shown(dialog->GroupContact), !c.errors);
        EXPECT_EQ(Shown(dialog->GroupHistory), !c.rows.contains("Version:")) << c.history.constData();
        EXPECT_FALSE(Shown(dialog->GroupCategory));
        EXPECT_EQ(dialog->GroupHistory->title(), QStringLiteral("History Information for Version 1.2"));
        if (!c.errors) {
            EXPECT_EQ(dialog->LabelInfo->text(),
                      QStringLiteral("The following information has been extracted from the comments at the "
                                     "beginning of the template. Please ensure this information is correct before "
                                     "submitting your file. Please note that all submissions will be reviewed by "
                                     "Glimtrax Software before inclusion in the repository."));
        }
    }
}

TEST_F(RepoSubmitDialog, MarkupCharactersShowLiterallyAndGoOutAsEntities)
{
    TFormEdit* document = OpenDocument(
        "ZyqProbe.bt",
        Header("ZyqProbe.bt", "1.2", "//   1.2   2026-02-01 Ann: a<b & c\n").replace("Ann\n", "Ann & <Bob>\n"));
    TFormRepositorySubmit* dialog = Dialog();
    dialog->Setup(0, document);
    EXPECT_EQ(dialog->GetHeaderValues()[1], QStringLiteral("Ann &amp; &lt;Bob&gt;"));
    EXPECT_EQ(dialog->GetHeaderValues()[17], QStringLiteral("a&lt;b &amp; c"));
    EXPECT_TRUE(dialog->EditInfo->toPlainText().contains(QStringLiteral("Ann & <Bob>")));
    EXPECT_TRUE(dialog->EditInfo->toPlainText().contains(QStringLiteral("a<b & c")));
}

TEST_F(RepoSubmitDialog, SubmitNeedsAnAddressAndRemembersIt)
{
    TFormEdit* document =
        OpenDocument("ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", "//   1.2   2026-02-01 Ann: New.\n"));
    TFormRepositorySubmit* dialog = Dialog();
    dialog->Setup(0, document);
    ASSERT_TRUE(dialog->GetSubmitButton()->isEnabled());
    dialog->EditEmail->setText("ann.example.org");
    dialog->GetSubmitButton()->click();
    EXPECT_EQ(fBoxes.texts, QStringList{"Error: Please enter a valid e-mail address. This address will not be "
                                        "published and will only be used to send you a message if there is a problem "
                                        "with your submission."});
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_TRUE(fConfig->fSubmitEmail.isEmpty());
    dialog->EditEmail->setText("@");
    dialog->GetSubmitButton()->click();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(fConfig->fSubmitEmail, QStringLiteral("@"));
    // A new dialog starts from the remembered values.
    delete FormRepositorySubmit;
    FormRepositorySubmit = nullptr;
    fConfig->fSubmitAuthor = "AB";
    EXPECT_EQ(Dialog()->EditEmail->text(), QStringLiteral("@"));
    EXPECT_EQ(Dialog()->EditAuthor->text(), QStringLiteral("AB"));
}

TEST_F(RepoSubmitDialog, HelpAndHints)
{
    HelpViewer viewer;
    TFormRepositorySubmit* dialog = Dialog();
    EXPECT_EQ(dialog->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(dialog->actions().contains(dialog->ActionHelp));
    dialog->ActionHelp->trigger();
    EXPECT_TRUE(viewer.Commands(1).contains(HelpViewer::Topic("RepositorySubmit")));
    const std::pair<QToolButton*, QString> hints[] = {
        {dialog->HintAuthor, "Please enter your initials or your name."},
        {dialog->HintChanges, "Describe the changes in this version."},
        {dialog->HintEmail, "Your e-mail will not be published and will only\nbe used to inform you if there is a "
                            "problem \nwith your submission."},
    };
    dialog->show();
    for (const auto& [button, tip] : hints) {
        EXPECT_EQ(button->toolTip(), tip);
        button->click();
        EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
        EXPECT_EQ(QToolTip::text(), tip);
        QToolTip::hideText();
    }
    dialog->hide();
}

TEST_F(RepoSubmitDialog, SubmitAsksTheTermsOnceAndUploadsTheFileWithItsDifference)
{
    const QByteArray bytes = Header("ZyqProbe.bt", "1.2", "//   1.2   2026-02-01 Ann: New.\n");
    TFormEdit* document = OpenDocument("ZyqProbe.bt", bytes);
    fConfig->fRepositoryTermsUpload = 0;
    fServer.Answer("submit.php", "<success>Received");
    int termsAsked = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&termsAsked] {
        if (FormRepositorySubmit && FormRepositorySubmit->isVisible()) {
            FormRepositorySubmit->EditEmail->setText("ann@example.org");
            FormRepositorySubmit->GetSubmitButton()->click();
        } else if (FormRepositoryTerms && FormRepositoryTerms->isVisible()) {
            ++termsAsked;
            FormRepositoryTerms->GetAgreeButton()->click();
        }
    });
    answer.start();
    RRepositoryDocumentLink link;
    link.Submit(0, document);
    EXPECT_EQ(termsAsked, 1);
    EXPECT_EQ(fConfig->fRepositoryTermsUpload, 1);
    EXPECT_EQ(fBoxes.texts, QStringList{"Received"});
    QList<QJsonObject> posts;
    for (const QJsonObject& entry : fServer.Log())
        if (entry.value("path").toString() == "/submit.php")
            posts << entry;
    ASSERT_EQ(posts.size(), 1);
    QMap<QString, QJsonObject> parts;
    for (const QJsonValue& part : posts[0].value("parts").toArray())
        parts[part.toObject().value("name").toString()] = part.toObject();
    EXPECT_EQ(parts["File"].value("sha1").toString(), Sha1(bytes));
    EXPECT_TRUE(parts.contains("DiffFile"));
    EXPECT_EQ(parts["UpdatesVersion"].value("text").toString(), "1.1");
    EXPECT_EQ(parts["Email"].value("text").toString(), "ann@example.org");

    // Accepted once: the next submission asks no terms.
    fServer.ClearLog();
    link.Submit(0, document);
    EXPECT_EQ(termsAsked, 1);
}

class RepoHeaderWriters : public RepoSubmitFixture
{
protected:
    void SetUp() override
    {
        RepoSubmitFixture::SetUp();
        Load(Version("template", 1, "ZyqProbe.bt", "1.1", "Misc", "2026-01-01", "v1.1\n") +
             Version("template", 2, "Other.bt", "1.0", "Images", "2026-01-02", "o\n"));
    }
    TFormRepositorySubmit* Opened(TFormEdit* document)
    {
        TFormRepositorySubmit* dialog = Dialog();
        dialog->Setup(0, document);
        return dialog;
    }
};

TEST_F(RepoHeaderWriters, HistoryEntryGoesUnderTheHistoryLine)
{
    TFormEdit* document = OpenDocument("ZyqProbe.bt", Header("ZyqProbe.bt", "2", "//   1     2026-01-01 X: Old.\n"));
    TFormRepositorySubmit* dialog = Opened(document);
    ASSERT_TRUE(!dialog->GroupHistory->isHidden());
    dialog->EditAuthor->setText("AB");
    dialog->EditChanges->setPlainText("one\ntwo");
    dialog->ButtonAddHistory->click();
    const QString date = QDate::currentDate().toString("yyyy-MM-dd");
    const QStringList lines = Lines(document);
    const qsizetype history = lines.indexOf("//   History: ");
    ASSERT_GE(history, 0);
    EXPECT_EQ(lines.mid(history + 1, 3),
              (QStringList{"//   2     " + date + " AB: one", "//" + QString(24, ' ') + "two",
                           "//   1     2026-01-01 X: Old."}));
    EXPECT_EQ(fChrome.saved, std::vector<TFormEdit*>{document});
    EXPECT_EQ(fConfig->fSubmitAuthor, QStringLiteral("AB"));
    // The dialog read the file again: the entry is there, the group gone.
    EXPECT_EQ(dialog->GetHeaderValues()[14], QStringLiteral("2"));
    EXPECT_EQ(dialog->GetHeaderValues()[17], QStringLiteral("one two"));
    EXPECT_TRUE(dialog->GroupHistory->isHidden());
    EXPECT_TRUE(dialog->GetSubmitButton()->isEnabled());

    // A second Add finds the History line and adds only the entry.
    dialog->ButtonAddHistory->click();
    EXPECT_EQ(Lines(document).count("//   History: "), 1);
}

TEST_F(RepoHeaderWriters, MissingHistoryKeyGoesAfterTheLastKey)
{
    TFormEdit* document = OpenDocument("ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", ""));
    TFormRepositorySubmit* dialog = Opened(document);
    dialog->EditAuthor->setText("Ann");
    dialog->EditChanges->setPlainText("First.");
    dialog->ButtonAddHistory->click();
    const QStringList lines = Lines(document);
    const qsizetype mask = lines.indexOf("// File Mask: *.zyqp");
    ASSERT_GE(mask, 0);
    EXPECT_EQ(
        lines.mid(mask + 1, 2),
        (QStringList{"//   History: ", "//   1.2   " + QDate::currentDate().toString("yyyy-MM-dd") + " Ann: First."}));
    EXPECT_TRUE(dialog->GetSubmitButton()->isEnabled()) << dialog->EditInfo->toPlainText().toStdString();
}

TEST_F(RepoHeaderWriters, CategoryInsertedAfterThePurposeOrJoined)
{
    TFormEdit* document = OpenDocument("ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", "", ""));
    TFormRepositorySubmit* dialog = Opened(document);
    ASSERT_FALSE(dialog->GroupCategory->isHidden());
    dialog->ComboCategory->setCurrentText("Misc");
    dialog->ButtonAddCategory->click();
    QStringList lines = Lines(document);
    const qsizetype purpose = lines.indexOf("//   Purpose: Probes files");
    ASSERT_GE(purpose, 0);
    EXPECT_EQ(lines.mid(purpose + 1, 2), (QStringList{"//            of every kind.", "//  Category: Misc"}));
    EXPECT_EQ(dialog->GetHeaderValues()[5], QStringLiteral("Misc"));
    EXPECT_TRUE(dialog->GroupCategory->isHidden());
    // Again: the existing line is joined, never a second one.
    dialog->ButtonAddCategory->click();
    lines = Lines(document);
    EXPECT_EQ(lines.filter("Category:"), QStringList{"//  Category: Misc Misc"});

    // A category key without a value yet is filled in place.
    TFormEdit* empty = OpenDocument("Empty.bt", Header("Empty.bt", "1.0", "//   1.0 2026-01-01 A: x\n", "")
                                                    .replace("// File Mask", "//  Category:\n// File Mask"));
    dialog = Opened(empty);
    dialog->ComboCategory->setCurrentText("Images");
    dialog->ButtonAddCategory->click();
    EXPECT_EQ(Lines(empty).filter("Category:"), QStringList{"//  Category: Images"});
}

TEST_F(RepoHeaderWriters, RefusalsLeaveTheDocumentAlone)
{
    const QByteArray noPurpose = "// File: NoPurpose.bt\n// Version: 1\nint x;\n";
    const QByteArray noKeys = "// just text\nint x;\n";
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool category;
        QString author;
        QString changes;
        QString message;
    } cases[] = {
        {"ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", "", ""), true, {}, {}, "Error: Please select a category."},
        {"ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", ""), false, "", "x",
         "Error: Please enter the author information (could be just initials)."},
        {"ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", ""), false, "AB", "",
         "Error: Please enter a short description of the changes in this version."},
        {"NoPurpose.bt",
         noPurpose,
         true,
         {},
         {},
         "Error: Could not find a location in the file to insert the category."},
        {"NoKeys.bt", noKeys, false, "AB", "x", "Error: Could not find a location in the file to insert the history."},
    };
    for (const auto& c : cases) {
        TFormEdit* document = OpenDocument(c.name, c.bytes);
        TFormRepositorySubmit* dialog = Opened(document);
        const QStringList before = Lines(document);
        fBoxes.texts.clear();
        if (c.category) {
            dialog->ComboCategory->clear();
            if (!c.message.contains("select"))
                dialog->ComboCategory->addItem("Misc");
            dialog->ButtonAddCategory->click();
        } else {
            dialog->EditAuthor->setText(c.author);
            dialog->EditChanges->setPlainText(c.changes);
            dialog->ButtonAddHistory->click();
        }
        EXPECT_EQ(fBoxes.texts, QStringList{c.message});
        EXPECT_EQ(Lines(document), before) << c.name;
        EXPECT_FALSE(document->GetFile()->IsModified()) << c.name;
        EXPECT_TRUE(fChrome.saved.empty());
    }
}

TEST_F(RepoHeaderWriters, ReadOnlyFileRefusesBothWriters)
{
    TFormEdit* document = OpenDocument("ZyqProbe.bt", Header("ZyqProbe.bt", "1.2", "", ""), false, true);
    TFormRepositorySubmit* dialog = Opened(document);
    const QString summary = dialog->EditInfo->toHtml();
    dialog->ComboCategory->setCurrentIndex(0);
    dialog->ButtonAddCategory->click();
    dialog->EditAuthor->setText("AB");
    dialog->EditChanges->setPlainText("x");
    dialog->ButtonAddHistory->click();
    EXPECT_EQ(fBoxes.texts, (QStringList{"Error: File is read only.", "Error: File is read only."}));
    EXPECT_FALSE(document->GetFile()->IsModified());
    EXPECT_EQ(dialog->EditInfo->toHtml(), summary);
    EXPECT_FALSE(dialog->GroupCategory->isHidden());
}

TEST_F(RepoHeaderWriters, HexLayoutReadsTheSameHeader)
{
    const QByteArray bytes = Header("ZyqProbe.bt", "1.2", "//   1.2   2026-02-01 Ann: New.\n");
    QStringList text, hex;
    TFormRepositorySubmit::ExtractDocumentHeader(text, OpenDocument("ZyqProbe.bt", bytes), 0);
    TFormEdit* hexDocument = OpenDocument("Hex.bt", bytes, true);
    ASSERT_EQ(hexDocument->GetLinefeeds(), nullptr);
    TFormRepositorySubmit::ExtractDocumentHeader(hex, hexDocument, 0);
    EXPECT_EQ(hex, text);
    EXPECT_EQ(hex[2], QStringLiteral("1.2"));
    EXPECT_EQ(hex[14], QStringLiteral("1.2"));
}

TEST_F(RepoHeaderWriters, HexLayoutTakesTheSameEdits)
{
    // Both writers on a header without category and history, in text and in hex layout: the same bytes come out,
    // and the hex document keeps no line index after them.
    const QByteArray bytes = Header("ZyqProbe.bt", "1.2", "", "");
    QByteArray edited[2];
    for (const bool hex : {false, true}) {
        TFormEdit* document = OpenDocument(hex ? "Hex.bt" : "ZyqProbe.bt", bytes, hex);
        ASSERT_EQ(document->GetLinefeeds() == nullptr, hex);
        TFormRepositorySubmit* dialog = Opened(document);
        fBoxes.texts.clear();
        dialog->ComboCategory->setCurrentText("Misc");
        dialog->ButtonAddCategory->click();
        dialog->EditAuthor->setText("AB");
        dialog->EditChanges->setPlainText("one\ntwo");
        dialog->ButtonAddHistory->click();
        EXPECT_EQ(fBoxes.texts, QStringList()) << (hex ? "hex" : "text");
        EXPECT_EQ(dialog->GetHeaderValues()[5], QStringLiteral("Misc"));
        EXPECT_EQ(dialog->GetHeaderValues()[14], QStringLiteral("1.2"));
        RFile* file = document->GetFile();
        edited[hex].resize(qsizetype(file->GetSize()));
        ASSERT_EQ(file->ReadBytes(0, file->GetSize(), reinterpret_cast<uchar*>(edited[hex].data()), 1),
                  file->GetSize());
        if (hex) {
            QString line;
            EXPECT_EQ(document->GetLinefeeds(), nullptr);
            EXPECT_NE(document->ReadLine(0, &line, 100), 0) << "the lent line index stayed with the document";
        }
    }
    EXPECT_EQ(fChrome.saved.size(), 4u);
    EXPECT_TRUE(edited[0].contains("//  Category: Misc\n"));
    EXPECT_EQ(edited[1], edited[0]);
}

} // namespace

namespace {

// The repository's side of an install that asks every open document for its id again, as the main window does.
class RelocatingFrame : public DialogFrame
{
public:
    void UpdateAllRepositoryIDs() override
    {
        for (TFormEdit* document : documents)
            document->LocateRepositoryID();
    }
    std::vector<TFormEdit*> documents;
};

// A document's repository menu through the link the repository installs: its update and its view of the dialog.
class RepoSubmitDialogDocumentMenu : public RepoSubmitFixture
{
protected:
    void SetUp() override
    {
        RepoSubmitFixture::SetUp();
        fRepository->SetFrame(&fRelocating);
        fSavedLink = R_GetDocumentRepositoryLink();
        R_SetDocumentRepositoryLink(&fLink);
    }
    void TearDown() override
    {
        R_SetDocumentRepositoryLink(fSavedLink);
        RepoSubmitFixture::TearDown();
    }
    RelocatingFrame fRelocating;
    RRepositoryDocumentLink fLink;

private:
    RDocumentRepositoryLink* fSavedLink = nullptr;
};

} // namespace

TEST_F(RepoSubmitDialogDocumentMenu, UpdateInstallsTheNewestVersion)
{
    const QByteArray v10 = "// ZyqProbe.bt 1.0\n";
    const QByteArray v11 = "// ZyqProbe.bt 1.1\n";
    Load(Version("template", 1, "ZyqProbe.bt", "1.0", "Misc", "2026-01-01", v10) +
         Version("template", 2, "ZyqProbe.bt", "1.1", "Misc", "2026-01-02", v11));
    InstallEntry("ZyqProbe.bt", 1, v10);
    fBoxes.texts.clear();
    const QString installed = Installed("ZyqProbe.bt");
    TFormEdit* document = OpenPath(installed);
    fRelocating.documents.push_back(document);
    document->LocateRepositoryID();
    ASSERT_EQ(document->GetRepositoryID(), 1);
    EXPECT_EQ(document->GetRepositoryToolTip(),
              QStringLiteral("Repository Status:\nInstalled from Repository (v1.0)\nUpdate Available"));
    document->ActionRepositoryUpdate->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"Updated to version 1.1."});
    EXPECT_EQ(ReadAll(installed), v11);
    EXPECT_EQ(document->GetRepositoryID(), 2);
    fBoxes.texts.clear();
    document->ActionRepositoryUpdate->trigger();
    EXPECT_EQ(fBoxes.texts, QStringList{"No new version could be located to install. The current file is up to date."});

    // View Repository Information shows the dialog at the record.
    document->ActionRepositoryViewLog->trigger();
    EXPECT_EQ(fHost.shownPages, QList<int>{0});
    EXPECT_EQ(fHost.shownRecords, QList<int>{2});
}

TEST_F(RepoSubmitDialogDocumentMenu, WithoutAnIdOnlySubmitAndTheRepositoryPage)
{
    TFormEdit* script = OpenDocument("Tool.zsc", "// File: Tool.zsc\n");
    script->LocateRepositoryID();
    QMenu* menu = script->BuildRepositoryMenu();
    emit menu->aboutToShow();
    QStringList shown;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"Submit to Repository...", "&View Repository..."}));
    ASSERT_TRUE(script->IsScript());
    script->ActionRepositoryView->trigger();
    EXPECT_EQ(fHost.shownPages, QList<int>{1});
    EXPECT_EQ(fHost.shownRecords, QList<int>{0});
}
