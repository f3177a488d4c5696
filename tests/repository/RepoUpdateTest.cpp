#include "RApplication.h"
#include "RepositoryFixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <ostream>

namespace {

const QByteArray kOld = "<template><id>4</id><filename>Old.bt</filename><version>1.0</version></template>\n";
const QByteArray kThree = "<update></update>\n"
                          "<template><id>5</id><filename>A.bt</filename><version>1.0</version></template>\n"
                          "<template><id>6</id><filename>B.bt</filename><version>1.0</version></template>\n"
                          "<script><id>7</id><filename>C.1sc</filename><version>1.0</version></script>\n";
const QString kInvalid =
    QStringLiteral("The repository was not updated successfully. An invalid response was received from the server.");

struct AnswerCase
{
    const char* name;
    QByteArray answer;
    const char* behave;
    int result;
    bool appended; // the database grew by the answer
    int records;   // records read afterwards
    QString lastError;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c)
{
    return out << c.name;
}

const AnswerCase kAnswers[] = {
    {"None", "<none>", "", 0, false, 1, "The repository is up to date. No new records were downloaded."},
    {"ServerError", "<error>Server busy", "", -1, false, 1,
     "The repository was not updated successfully and the following error was returned: Server busy"},
    {"HtmlPage", "<html><body>Welcome</body></html>", "", -1, false, 1, kInvalid},
    {"EmptyBody", "", "", -1, false, 1, kInvalid},
    {"ThreeRecords", kThree, "", 0, true, 4, ""},
    {"MarkerAlone", "<update></update>", "", 0, true, 1, ""},
    // The marker's element left open would hold every record appended later.
    {"ElementLeftOpen", "<update><template><id>9</id></template>", "", -1, false, 1, kInvalid},
    // A dropped connection is a transport failure, shown as such.
    {"CutMidRecord", kThree, R"({"cut": 120})", -1, false, 1, ""},
    {"SixtyMegabytes", "<update></update>\n", R"({"repeat": 62914560})", -1, false, 1, kInvalid},
};

class RepoUpdateAnswers : public RepositoryFixture, public ::testing::WithParamInterface<AnswerCase>
{
};

} // namespace

TEST_P(RepoUpdateAnswers, AppendOnlyWhatIsAnUpdate)
{
    const AnswerCase& c = GetParam();
    WriteWorking(kOld);
    fRepository->Read();
    fServer.Answer("update.php", c.answer);
    if (*c.behave)
        fServer.Behave("update.php", c.behave);
    fConfig->fLatestRecord = -1;
    const int result = fRepository->UpdateRepository(1);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(fRepository->GetLastError(), c.lastError);
    const QByteArray database = ReadAll(fRepository->GetRepositoryChangeFile(1));
    EXPECT_EQ(database, c.appended ? kOld + c.answer : kOld);
    EXPECT_EQ(fRepository->GetNumChangeRecords(), c.records);

    // One POST with the single part "ID" holding the newest id.
    const QList<QJsonObject> log = fServer.Log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("method").toString(), "POST");
    EXPECT_EQ(log[0].value("path").toString(), "/update.php");
    const QJsonArray parts = log[0].value("parts").toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].toObject().value("name").toString(), "ID");
    EXPECT_EQ(parts[0].toObject().value("text").toString(), "4");
    EXPECT_EQ(parts[0].toObject().value("disposition").toString(), "form-data; charset=UTF-8; name=\"ID\"");

    if (c.appended) {
        EXPECT_EQ(QFileInfo(fRepository->GetRepositoryChangeFile(1)).permissions() & 0x7077,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        EXPECT_EQ(fConfig->fRepositoryUpdated, 1);
        EXPECT_EQ(fConfig->fLatestRecord, 4);
    }
    if (c.result == 0) {
        EXPECT_TRUE(fConfig->fLastRepositoryUpdate.isValid());
    }
    // Failures were shown, as the message of the answer.
    EXPECT_EQ(fBoxes.texts.size(), c.result < 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(RepoUpdate, RepoUpdateAnswers, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

using RepoUpdate = RepositoryFixture;

TEST_F(RepoUpdate, FirstUpdateStartsFromTheShippedDatabaseAndAnEmptyOneSendsZero)
{
    fServer.Answer("update.php", kThree);
    ASSERT_EQ(fRepository->UpdateRepository(1), 0);
    EXPECT_EQ(fServer.Log().value(0).value("parts").toArray()[0].toObject().value("text").toString(), "0");
    EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kThree);

    QFile::remove(fRepository->GetRepositoryChangeFile(1));
    WriteShipped(kOld);
    fRepository->Read();
    ASSERT_EQ(fRepository->UpdateRepository(1), 0);
    EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld + kThree);
    EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(0)), kOld);
}

// The new copy cannot be written (its name is taken by a folder): the old database stays as it was.
TEST_F(RepoUpdate, UnwritableCopyKeepsTheOldDatabase)
{
    WriteWorking(kOld);
    fRepository->Read();
    fServer.Answer("update.php", kThree);
    ASSERT_TRUE(QDir().mkpath(fRepository->GetRepositoryChangeFile(1) + ".new"));
    EXPECT_EQ(fRepository->UpdateRepository(1), -104);
    EXPECT_EQ(fBoxes.texts, QStringList{"Error: Could not install updates. The file '" +
                                        fRepository->GetRepositoryChangeFile(1) + "' could not be updated. (-104)"});
    EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld);
}

TEST_F(RepoUpdate, TransportFailureIsShownSynchronouslyOnly)
{
    fConfig->repositoryAddress = "http://127.0.0.1:9/";
    EXPECT_EQ(fRepository->UpdateRepository(1), -1);
    EXPECT_EQ(fBoxes.texts,
              QStringList{"Error: Could not update the repository. There may be a problem with your internet "
                          "connection or the server may be down. Please ensure that any antivirus software or firewall "
                          "is not blocking Zyq Editor from accessing the internet. Error code: (1)."});
    fBoxes.texts.clear();
    EXPECT_EQ(fRepository->UpdateRepository(0), 201);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}

TEST_F(RepoUpdate, BackgroundUpdateAppendsWhenTheAnswerArrives)
{
    WriteWorking(kOld);
    fRepository->Read();
    fServer.Answer("update.php", kThree);
    EXPECT_EQ(fRepository->UpdateRepository(0), 201);
    EXPECT_EQ(fRepository->GetNumChangeRecords(), 1);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000 && fRepository->GetNumChangeRecords() == 1)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(fRepository->GetNumChangeRecords(), 4);
    EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld + kThree);
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}

// An answer at the size limit was cut: nothing of it is appended.
TEST_F(RepoUpdate, AnswerAtTheLimitIsRefused)
{
    WriteWorking(kOld);
    fRepository->Read();
    QByteArray huge = "<update></update>";
    huge += QByteArray(0x3200000 - huge.size(), ' ');
    EXPECT_EQ(fRepository->On_HttpRepositoryUpdateFinished(huge.data(), int(huge.size())), -1);
    EXPECT_EQ(fRepository->GetLastError(), kInvalid);
    EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld);
}
