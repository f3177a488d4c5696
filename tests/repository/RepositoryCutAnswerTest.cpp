#include "EventWait.h"
#include "RApplication.h"
#include "RepositoryFixture.h"

#include <QSet>
#include <ostream>

namespace {

const QString kInvalid =
    QStringLiteral("The repository was not updated successfully. An invalid response was received from the server.");

const QByteArray kOld = "<template><id>4</id><filename>Old.bt</filename><version>1.0</version></template>\n";
const QByteArray kMarker = "<update></update>\n";
const QByteArray kFirst = "<template><id>5</id><filename>A.bt</filename><version>1.0</version>"
                          "<hash>0a1b</hash></template>\n";
const QByteArray kSecond = "<script><id>6</id><filename>B.1sc</filename><version>2.0</version>"
                           "<comment>a &lt;b&gt; c</comment></script>\n";
const QByteArray kTwo = kMarker + kFirst + kSecond;

// The prefixes of kTwo that are whole answers of their own: the marker alone, or it with the first record, with
// or without the line feed after it. Every other prefix ends inside a tag or leaves an element open.
QSet<int> WholePrefixes()
{
    return {int(kMarker.size()) - 1, int(kMarker.size()), int((kMarker + kFirst).size()) - 1,
            int((kMarker + kFirst).size()), int(kTwo.size()) - 1};
}

class RepositoryCutAnswer : public RepositoryFixture
{
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        ResetDatabase();
    }
    void ResetDatabase()
    {
        WriteWorking(kOld);
        fRepository->Read();
    }
    // Starts a background update and waits until its answer has been handed over.
    void UpdateInTheBackground()
    {
        ASSERT_EQ(fRepository->UpdateRepository(0), 201);
        int delivered = 0;
        // The transfer joins the repository's slot; this one follows it and tells when the answer was handled.
        const QMetaObject::Connection watch = QObject::connect(gApplication, &RApplication::HttpDownloadStringFinished,
                                                               [&delivered](char*, int) { ++delivered; });
        EXPECT_TRUE(WaitFor([&delivered] { return delivered > 0; }, 60000));
        QObject::disconnect(watch);
    }
    // After a refused answer: the database is the old one and the next whole answer is applied.
    void ExpectRefusedThenApplied(bool synchronous)
    {
        EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld);
        EXPECT_EQ(fRepository->GetNumChangeRecords(), 1);
        fServer.Behave(QStringLiteral("update.php"), "{}");
        fServer.Answer(QStringLiteral("update.php"), kTwo);
        if (synchronous)
            EXPECT_EQ(fRepository->UpdateRepository(1), 0);
        else
            UpdateInTheBackground();
        ASSERT_EQ(fRepository->GetNumChangeRecords(), 3);
        EXPECT_EQ(fRepository->GetLatestID(), 6);
        EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld + kTwo);
    }
};

} // namespace

// The server announces the whole answer and closes the connection after `cut` bytes: both kinds of update refuse
// every cut with a message and leave the database as it was, and the whole answer that follows is applied.
TEST_F(RepositoryCutAnswer, EveryCutOfTheConnectionIsRefusedAndTheNextAnswerApplied)
{
    ASSERT_NE(gApplication, nullptr);
    fServer.Answer(QStringLiteral("update.php"), kTwo);
    for (const bool synchronous : {true, false}) {
        for (int cut = 0; cut < kTwo.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << (synchronous ? "synchronous" : "background") << ", cut at " << cut);
            fBoxes.texts.clear();
            fServer.Behave(QStringLiteral("update.php"), QByteArray("{\"cut\": ") + QByteArray::number(cut) + "}");
            if (synchronous) {
                EXPECT_EQ(fRepository->UpdateRepository(1), -1);
                ASSERT_EQ(fBoxes.texts.size(), 1);
                EXPECT_TRUE(fBoxes.texts[0].startsWith(QStringLiteral("Error: Could not update the repository.")))
                    << fBoxes.texts[0].toStdString();
            } else {
                UpdateInTheBackground();
                EXPECT_EQ(fRepository->GetLastError(), kInvalid);
                EXPECT_TRUE(fBoxes.texts.isEmpty());
            }
            ASSERT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld);
            ASSERT_EQ(fRepository->GetNumChangeRecords(), 1);
        }
        ExpectRefusedThenApplied(synchronous);
        ResetDatabase();
    }
}

// What reaches the reader may already be short (a server that announced no more): every prefix that is not a whole
// answer is refused whole, and whatever came first, the next whole answer leaves the same records.
TEST_F(RepositoryCutAnswer, EveryPrefixGivenToTheReaderIsRefusedUnlessWhole)
{
    const QSet<int> whole = WholePrefixes();
    for (int cut = 0; cut < kTwo.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "prefix of " << cut << " bytes: " << kTwo.left(cut).toStdString());
        ResetDatabase();
        QByteArray prefix = kTwo.left(cut);
        const int result = fRepository->On_HttpRepositoryUpdateFinished(prefix.data(), int(prefix.size()));
        if (whole.contains(cut)) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld + prefix);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(fRepository->GetLastError(), kInvalid);
            EXPECT_EQ(ReadAll(fRepository->GetRepositoryChangeFile(1)), kOld);
        }
        QByteArray next = kTwo;
        ASSERT_EQ(fRepository->On_HttpRepositoryUpdateFinished(next.data(), int(next.size())), 0);
        ASSERT_EQ(fRepository->GetNumChangeRecords(), 3);
        EXPECT_EQ(fRepository->GetChangeRecord(1)->id, 5);
        EXPECT_EQ(fRepository->GetChangeRecord(2)->id, 6);
        EXPECT_EQ(fRepository->GetChangeRecord(2)->comment, QStringLiteral("a <b> c"));
    }
}

// The answer that used to hide every later update: the server sends, as its whole answer, the two records less the
// last record's closing ">".
TEST_F(RepositoryCutAnswer, AnAnswerEndingInsideATagDoesNotHideTheNextOne)
{
    const QByteArray shortAnswer = kTwo.left(kTwo.lastIndexOf('>'));
    ASSERT_TRUE(shortAnswer.endsWith("</script"));
    fServer.Answer(QStringLiteral("update.php"), shortAnswer);
    UpdateInTheBackground();
    EXPECT_EQ(fRepository->GetLastError(), kInvalid);
    ExpectRefusedThenApplied(false);
}

// A database that took such an answer before they were refused ends inside a closing tag: the next whole answer
// is read all the same.
TEST_F(RepositoryCutAnswer, ADatabaseEndingInsideATagTakesTheNextAnswer)
{
    const QByteArray cut = kTwo.left(kTwo.lastIndexOf('>'));
    for (const QByteArray& stored : {kOld + cut, kOld + cut + " note=\"a > b"}) {
        SCOPED_TRACE(stored.right(20).toStdString());
        WriteWorking(stored);
        fRepository->Read();
        ASSERT_EQ(fRepository->GetLatestID(), 6);
        QByteArray next = "<update></update>\n<template><id>7</id><filename>C.bt</filename></template>\n";
        ASSERT_EQ(fRepository->On_HttpRepositoryUpdateFinished(next.data(), int(next.size())), 0);
        EXPECT_EQ(fRepository->GetLatestID(), 7);
        EXPECT_EQ(fRepository->GetNumChangeRecords(), 4);
    }
}
