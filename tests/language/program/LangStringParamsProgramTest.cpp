// The built program, run without a window on a file with a template, passes the file's char arrays to a helper
// that takes a string by value: it gets the text, and the file stays as it was.

#include "ChildSandbox.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

TEST(LangStringParamsProgram, TemplateHelpersTakeFileCharArrays)
{
    ChildSandbox box;
    const QByteArray bytes = QByteArray::fromHex("41420044 5758595A 0161626300 0264656667");
    const QString data = box.Write(QStringLiteral("s.bin"), bytes);
    box.Write(QStringLiteral("t.bt"), "char top[4];\n"
                                      "struct ONE { char n[4]; } one;\n"
                                      "struct P { uchar k; char m[4]; } arr[2];\n"
                                      "string E(string s) { return s; }\n"
                                      "void M(string s) { s += \"X\"; }\n"
                                      "M(top);\n"
                                      "Printf(\"<%s|%s|%s|%s>\\n\", E(top), E(one.n), E(arr[1].m), top);\n");
    box.Write(QStringLiteral("save.zsc"), "OutputPaneSave(GetArg(0));\n");
    const QString saved = box.Work(QStringLiteral("out.txt"));

    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("s.bin"), QStringLiteral("-template:t.bt"),
                                  QStringLiteral("-script:save.zsc:(") + saved + QLatin1Char(')')});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("*ERROR"))) << run.err.toStdString();
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<AB|WXYZ|defg|AB>"))) << text.toStdString();
    QFile input(data);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(input.readAll().toHex().toStdString(), bytes.toHex().toStdString());
}
