// The font dialog opens on a font this machine has: a configured family that is not installed would leave the
// dialog on its first family, unlike what the editor draws.

#include "RFontDialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(FontDialogInstalled, AMissingFamilyBecomesTheInstalledOneOfItsPitchAndKeepsItsSizeAndStyle)
{
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty());

    const QFont present(installed.last(), 13);
    EXPECT_EQ(RFontDialog::Installed(present), present);

    struct Case
    {
        const char* name;
        QFont::StyleHint hint;
        bool fixed;
    };
    for (const Case& c : {Case{"fixed", QFont::Monospace, true}, Case{"general", QFont::SansSerif, false}}) {
        SCOPED_TRACE(c.name);
        QFont missing(QStringLiteral("No Such Family Here"), 11);
        missing.setStyleHint(c.hint);
        missing.setFixedPitch(c.fixed);
        missing.setBold(true);
        const QFont shown = RFontDialog::Installed(missing);
        EXPECT_TRUE(installed.contains(shown.family())) << shown.family().toStdString();
        EXPECT_EQ(shown.pointSize(), 11);
        EXPECT_TRUE(shown.bold());
        // The family that stands in is the one the font is drawn with, where that one is installed.
        const QString drawn = QFontInfo(missing).family();
        if (installed.contains(drawn)) {
            EXPECT_EQ(shown.family(), drawn);
        }
    }
}

TEST(FontDialogInstalled, TheDialogPreselectsTheFamilyThatDrawsTheFont)
{
    QFont missing(QStringLiteral("No Such Family Here"), 10);
    missing.setStyleHint(QFont::Monospace);
    const QString expected = RFontDialog::Installed(missing).family();
    QString preselected;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            preselected = dialog->currentFont().family();
            dialog->reject();
        }
    });
    bool ok = true;
    RFontDialog::getFont(&ok, missing, nullptr, QStringLiteral("Select Font"), QFontDialog::DontUseNativeDialog);
    EXPECT_FALSE(ok);
    EXPECT_EQ(preselected, expected);
}

} // namespace
