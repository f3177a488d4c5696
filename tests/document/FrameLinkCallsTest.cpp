// The document's link to the main window has no call with a body of its own: a frame that forgets one does not
// compile, instead of silently answering nothing.

#include "BuildPaths.h"
#include "QuietFrame.h"
#include "RDocumentFrameLink.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

struct NothingOverridden : RDocumentFrameLink
{
};
static_assert(std::is_abstract_v<NothingOverridden>, "a frame link that answers nothing must not be instantiable");
static_assert(!std::is_abstract_v<QuietFrame>, "the quiet test frame answers every call");

// The declarations of the header with comments and line breaks taken out, one per statement.
QStringList Declarations(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList statements;
    for (const QString& part : text.split(QLatin1Char(';')))
        statements.append(part.simplified());
    return statements;
}

TEST(FrameLinkCalls, EveryCallIsPure)
{
    const QStringList statements = Declarations(QString::fromUtf8(buildpaths::AreaSources()) +
                                                QStringLiteral("/../../Src/document/RDocumentFrameLink.h"));
    ASSERT_FALSE(statements.isEmpty()) << "header not found";
    int calls = 0;
    for (const QString& statement : statements) {
        const int at = statement.indexOf(QLatin1String("virtual "));
        if (at < 0 || statement.contains(QLatin1Char('~')))
            continue;
        const QString declaration = statement.mid(at);
        ++calls;
        EXPECT_TRUE(declaration.endsWith(QLatin1String("= 0"))) << declaration.toStdString();
        EXPECT_FALSE(declaration.contains(QLatin1Char('{'))) << declaration.toStdString();
    }
    // The header was read and parsed as declarations, not skipped.
    EXPECT_GT(calls, 10);
}

} // namespace
