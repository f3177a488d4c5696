#include "MessagesTestSupport.h"
#include "RHelp.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileDevice>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString kLoadError = QStringLiteral("Could not load the Zyq Editor help file. Please reinstall Zyq Editor.");

// Stands in for the help viewer: notes each start with its arguments and every line it reads on standard input.
const QByteArray kFakeViewer = R"(#!/bin/sh
dir=$(dirname "$0")
echo "$$" > "$dir/pid"
{ printf 'start'; for a in "$@"; do printf ' [%s]' "$a"; done; printf '\n'; } >> "$dir/starts"
while IFS= read -r line; do printf '%s\n' "$line" >> "$dir/stdin"; done
)";

QString Url(const char* page)
{
    return QStringLiteral("SetSource qthelp://") + QLatin1String(kHelpNamespace) + QStringLiteral("/doc/html/") +
           QString::fromUtf8(page);
}

// A zombie counts as gone: it has exited, only its parent has not heard yet.
bool ProcessGone(const QByteArray& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

class HelpLauncher : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        RHelp::Deinitialize();
        fViewer = fDir.Write(QStringLiteral("assistant"), kFakeViewer);
        QFile::setPermissions(fViewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        fCollection = fDir.Write(QStringLiteral("ZyqEditor.qhc"), "collection");
    }

    void TearDown() override
    {
        RHelp::Deinitialize();
        MessagesFixture::TearDown();
    }

    QStringList Lines(const char* name) const
    {
        const QString text = QString::fromUtf8(ReadAll(fDir.Path(QString::fromLatin1(name))));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The viewer writes in its own time; waits until it has logged the count of lines.
    QStringList WaitLines(const char* name, int count) const
    {
        QDeadlineTimer deadline(10000);
        QStringList lines = Lines(name);
        while (lines.size() < count && !deadline.hasExpired()) {
            QThread::msleep(5);
            lines = Lines(name);
        }
        return lines;
    }

    QString StartLine() const
    {
        return QStringLiteral("start [-collectionFile] [%1] [-enableRemoteControl]").arg(fCollection);
    }

    TestDir fDir;
    QString fViewer;
    QString fCollection;
};

} // namespace

TEST_F(HelpLauncher, NothingHappensBeforeInitialize)
{
    BoxCloser closer;
    RHelp::ShowContents();
    RHelp::ShowTopic("Find", "");
    RHelp::ShowTopicByTag(1400);
    RHelp::ShowID("ReadByte");
    QCoreApplication::processEvents();
    EXPECT_EQ(gHelp, nullptr);
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_FALSE(QFile::exists(fDir.Path(QStringLiteral("starts"))));
}

TEST_F(HelpLauncher, StartsOnceAndAgainAfterTheViewerQuits)
{
    RHelp::Initialize(fCollection, fViewer);
    RHelp::Initialize(fCollection, QStringLiteral("/nonexistent/viewer")); // later calls change nothing
    RHelp::ShowTopic("Find", "");
    RHelp::ShowTopic("Find", "Options");
    const QStringList lines = WaitLines("stdin", 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], Url("Find.htm"));
    EXPECT_TRUE(lines[0].endsWith(QLatin1String("/doc/html/Find.htm")));
    EXPECT_FALSE(lines[0].contains(QLatin1Char('#')));
    EXPECT_EQ(lines[1], Url("Find.htm#Options"));
    EXPECT_EQ(Lines("starts"), QStringList{StartLine()});

    // The user closes the viewer; the next command starts a new one.
    const QByteArray pid = ReadAll(fDir.Path(QStringLiteral("pid")));
    ASSERT_EQ(::kill(pid.trimmed().toInt(), SIGTERM), 0);
    QDeadlineTimer deadline(10000);
    while (!ProcessGone(pid) && !deadline.hasExpired())
        QThread::msleep(5);
    ASSERT_TRUE(ProcessGone(pid));
    RHelp::ShowContents();
    EXPECT_EQ(WaitLines("stdin", 3).value(2), Url("Introduction.htm"));
    EXPECT_EQ(Lines("starts"), (QStringList{StartLine(), StartLine()}));

    // Leaving stops the viewer.
    const QByteArray second = ReadAll(fDir.Path(QStringLiteral("pid")));
    ASSERT_NE(second, pid);
    RHelp::Deinitialize();
    EXPECT_EQ(gHelp, nullptr);
    EXPECT_TRUE(ProcessGone(second));
}

TEST_F(HelpLauncher, PagesTagsAndIdentifiers)
{
    RHelp::Initialize(fCollection, fViewer);
    RHelp::ShowTopicByTag(1400);
    RHelp::ShowTopicByTag(1500);
    RHelp::ShowTopicByTag(7);
    RHelp::ShowContents();
    RHelp::ShowTopic("OptionsKeyboard", nullptr);
    RHelp::ShowID("ReadByte");
    RHelp::ShowID("CommandLine::compare");
    const QStringList expected = {
        Url("WhatsNew.htm"),
        Url("PreviousVersions.htm"),
        Url("Introduction.htm"),
        Url("Introduction.htm"),
        Url("OptionsKeyboard.htm"),
        QStringLiteral("activateIdentifier ZyqEditor::ReadByte"),
        QStringLiteral("activateIdentifier ZyqEditor::CommandLine::compare"),
    };
    EXPECT_EQ(WaitLines("stdin", int(expected.size())), expected);
    EXPECT_EQ(Lines("starts").size(), 1);
}

TEST_F(HelpLauncher, TextsCannotAddViewerCommands)
{
    RHelp::Initialize(fCollection, fViewer);
    // Line breaks end a command and ";" separates commands within a line.
    RHelp::ShowTopic("Find\nregister /tmp/evil.qch", "");
    RHelp::ShowTopic("Find", "top\r\nhide contents");
    RHelp::ShowID("ReadByte;unregister com.other\x01\x7f");
    RHelp::ShowID("Read\xe2\x80\xa8"
                  "Byte");
    const QStringList expected = {
        Url("Findregister /tmp/evil.qch.htm"),
        Url("Find.htm#tophide contents"),
        QStringLiteral("activateIdentifier ZyqEditor::ReadByteunregister com.other"),
        QStringLiteral("activateIdentifier ZyqEditor::ReadByte"),
    };
    EXPECT_EQ(WaitLines("stdin", int(expected.size())), expected);
}

TEST_F(HelpLauncher, ViewerThatCannotStartShowsAnErrorEachTime)
{
    RHelp::Initialize(fCollection, fDir.Path(QStringLiteral("no-such-viewer")));
    BoxCloser closer;
    RHelp::ShowTopic("Find", "");
    RHelp::ShowID("ReadByte");
    ASSERT_EQ(closer.seen.size(), 2u);
    for (const SeenBox& box : closer.seen) {
        EXPECT_TRUE(box.text.contains(kLoadError)) << box.text.toStdString();
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
}

TEST_F(HelpLauncher, CollectionDeletedAfterStartShowsAnErrorEachTime)
{
    RHelp::Initialize(fCollection, fViewer);
    ASSERT_TRUE(QFile::remove(fCollection));
    {
        BoxCloser closer;
        RHelp::ShowTopic("Find", "");
        RHelp::ShowID("ReadByte");
        ASSERT_EQ(closer.seen.size(), 2u);
        for (const SeenBox& box : closer.seen)
            EXPECT_TRUE(box.text.contains(kLoadError)) << box.text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(fDir.Path(QStringLiteral("starts"))));

    // Put back, it is found on the next attempt.
    fDir.Write(QStringLiteral("ZyqEditor.qhc"), "collection");
    BoxCloser closer;
    RHelp::ShowTopic("Find", "");
    EXPECT_EQ(WaitLines("stdin", 1), QStringList{Url("Find.htm")});
    EXPECT_TRUE(closer.seen.empty());
}

TEST_F(HelpLauncher, ViewerBesideTheProgramComesFirst)
{
    EXPECT_EQ(RHelp::FindViewer(fDir.Path(QString())), fViewer);
    EXPECT_EQ(RHelp::FindViewer(fDir.Path(QString()) + QLatin1Char('/')), fViewer);

    TestDir empty;
    EXPECT_EQ(RHelp::FindViewer(empty.Path(QString())), QLatin1String(kSystemHelpViewer));
    // A file of that name that cannot run does not count.
    empty.Write(QStringLiteral("assistant"), "not a program");
    EXPECT_EQ(RHelp::FindViewer(empty.Path(QString())), QLatin1String(kSystemHelpViewer));
}
