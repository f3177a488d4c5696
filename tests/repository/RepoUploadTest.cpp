#include "RCompare.h"
#include "RepoDialogFixture.h"

#include <QJsonArray>

namespace {

const QByteArray kPublished = "struct ZIP { char magic[4]; int version; } zip; // v1.2\n";
const QByteArray kNew = "struct ZIP { char magic[4]; int version; int flags; } zip; // v1.3\n";

const QStringList kTextParts = {"Type",     "FileName",       "VersionFileName", "Authors",
                                "Version",  "UpdatesVersion", "Description",     "Category",
                                "FileMask", "IDBytes",        "Override",        "RequiresVersion",
                                "Date",     "ChangeAuthor",   "Changes",         "Email"};

class RepoUpload : public RepoDialogFixture
{
protected:
    void SetUp() override
    {
        RepoDialogFixture::SetUp();
        Load(Version("template", 1, "ZIP.bt", "1.1", "Archive", "2026-01-01", "older bytes\n") +
             Version("template", 2, "ZIP.bt", "1.2", "Archive", "2026-01-02", kPublished));
        fConfig->fSubmitEmail = "a<b@x.org";
        fServer.Answer("submit.php", "<success>Thanks");
        fDocument = Path("work/ZIP.bt");
        WriteAll(fDocument, kNew);
    }
    static QStringList Fields(const QString& updates, bool deletion = false)
    {
        QStringList fields;
        for (int i = 0; i < 18; ++i)
            fields << QString();
        fields[0] = "ZIP.bt";
        fields[1] = "ann";
        fields[2] = "1.3";
        fields[3] = updates;
        fields[4] = "Zip archives";
        fields[5] = "Archive";
        fields[6] = "*.zip";
        fields[7] = "50,4B";
        fields[8] = "0";
        fields[9] = "16.0";
        fields[10] = "not sent";
        fields[12] = deletion ? "1" : "";
        fields[15] = "2026-02-01";
        fields[16] = "bob";
        fields[17] = "Adds flags";
        return fields;
    }
    QJsonArray Parts()
    {
        // Fetching the published version for the difference comes first.
        QList<QJsonObject> log;
        for (const QJsonObject& entry : fServer.Log())
            if (entry.value("path").toString() == "/submit.php")
                log << entry;
        EXPECT_EQ(log.size(), 1);
        if (log.isEmpty())
            return {};
        EXPECT_EQ(log[0].value("method").toString(), "POST");
        EXPECT_EQ(log[0].value("path").toString(), "/submit.php");
        return log[0].value("parts").toArray();
    }
    static QStringList Names(const QJsonArray& parts)
    {
        QStringList names;
        for (const QJsonValue& part : parts)
            names << part.toObject().value("name").toString();
        return names;
    }
    static QJsonObject Part(const QJsonArray& parts, const QString& name)
    {
        for (const QJsonValue& part : parts)
            if (part.toObject().value("name").toString() == name)
                return part.toObject();
        return {};
    }

    QString fDocument;
};

} // namespace

TEST_F(RepoUpload, PartsOfEachKindOfSubmission)
{
    struct Case
    {
        const char* name;
        QString updates;
        bool deletion;
        bool emptyFile;
        QStringList extra; // parts after the text parts
        const char* type;
    };
    const Case cases[] = {
        {"NewVersion", "1.2", false, false, {"File", "Hash", "DiffFile", "DiffHash"}, "0"},
        {"FirstSubmission", "", false, false, {"File", "Hash"}, "0"},
        {"UpdatesAnOlderVersion", "1.1", false, false, {"File", "Hash"}, "0"},
        {"EmptyFile", "", false, true, {"File"}, "0"},
        {"Deletion", "", true, false, {}, "3"},
    };
    for (const Case& c : cases) {
        fServer.ClearLog();
        WriteAll(fDocument, c.emptyFile ? QByteArray() : kNew);
        fBoxes.texts.clear();
        const int result = c.deletion ? fRepository->RequestDelete(0, Fields(c.updates, true))
                                      : fRepository->UploadFile(0, Fields(c.updates), fDocument);
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(fBoxes.texts, QStringList{"Thanks"}) << c.name;
        const QJsonArray parts = Parts();
        EXPECT_EQ(Names(parts), kTextParts + c.extra) << c.name;
        for (const QString& name : kTextParts)
            EXPECT_EQ(Part(parts, name).value("disposition").toString(),
                      "form-data; charset=UTF-8; name=\"" + name + "\"")
                << c.name;
        EXPECT_EQ(Part(parts, "Type").value("text").toString(), c.type) << c.name;
        EXPECT_EQ(Part(parts, "VersionFileName").value("text").toString(), "ZIP.v1.3.bt");
        EXPECT_EQ(Part(parts, "UpdatesVersion").value("text").toString(), c.updates);
        EXPECT_EQ(Part(parts, "RequiresVersion").value("text").toString(), "16.0");
        EXPECT_EQ(Part(parts, "Changes").value("text").toString(), "Adds flags");
        EXPECT_EQ(Part(parts, "Email").value("text").toString(), "a&lt;b@x.org");
        if (c.extra.contains("File")) {
            const QJsonObject file = Part(parts, "File");
            EXPECT_EQ(file.value("contentType").toString(), "text/plain");
            EXPECT_EQ(file.value("disposition").toString(),
                      "form-data; charset=UTF-8; name=\"File\"; filename=\"ZIP.bt\"");
            EXPECT_EQ(file.value("sha1").toString(), Sha1(ReadAll(fDocument)));
        }
        if (c.extra.contains("Hash")) {
            EXPECT_EQ(Part(parts, "Hash").value("text").toString(), Sha1(kNew)) << c.name;
        }
    }
}

TEST_F(RepoUpload, TheDifferenceRebuildsTheNewVersion)
{
    ASSERT_EQ(fRepository->UploadFile(0, Fields("1.2"), fDocument), 0);
    const QJsonArray parts = Parts();
    const QString diffPath = Cache("ZIP.v1.2-v1.3.bt.bdiff");
    const QJsonObject diff = Part(parts, "DiffFile");
    EXPECT_EQ(diff.value("contentType").toString(), "text/plain");
    EXPECT_EQ(diff.value("disposition").toString(),
              "form-data; charset=UTF-8; name=\"DiffFile\"; filename=\"ZIP.v1.2-v1.3.bt.bdiff\"");
    const QByteArray patch = ReadAll(diffPath);
    ASSERT_FALSE(patch.isEmpty());
    EXPECT_EQ(diff.value("sha1").toString(), Sha1(patch));
    EXPECT_EQ(Part(parts, "DiffHash").value("text").toString(), Sha1(patch));
    // Applied to the published version the difference gives the submitted file.
    const QString old = Path("old.bt");
    const QString rebuilt = Path("rebuilt.bt");
    WriteAll(old, kPublished);
    ASSERT_EQ(RCompare::ApplyBinaryDiff(diffPath, old, rebuilt), 0);
    EXPECT_EQ(ReadAll(rebuilt), kNew);
}

TEST_F(RepoUpload, AnswersAndTransportFailures)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        const char* behave;
        int result;
        QString message;
    };
    const Case cases[] = {
        {"SuccessAlone", "<success>", "", 0, ""},
        {"SuccessText", "<success>Thanks", "", 0, "Thanks"},
        {"ErrorText", "<error>Bad", "", -1,
         "Error: Your submission was not uploaded successfully and the following error was returned: Bad"},
        {"Other", "<html>hello</html>", "", -1,
         "Error: Your submission was not uploaded successfully. An invalid response was received from the server."},
        {"NotFound", "", R"({"status": 404})", -1,
         "Error: Your submission could not be uploaded to the server. Error code: (203)."},
    };
    for (const Case& c : cases) {
        fServer.Answer("submit.php", c.answer);
        fServer.Behave("submit.php", *c.behave ? c.behave : "{}");
        fBoxes.texts.clear();
        EXPECT_EQ(fRepository->UploadFile(0, Fields(""), fDocument), c.result) << c.name;
        EXPECT_EQ(fBoxes.texts, QStringList{c.message}) << c.name;
    }
}
