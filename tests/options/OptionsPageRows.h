#pragma once

// One table over the rows of the editing, font, file, compiler, workspace and cache pages: how the configuration
// holds a setting, how its page shows it, what OK writes back and what the page's reset shows. Each suite runs the
// rows of its own pages.

#include "OptionsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <functional>
#include <span>

struct PageRowCase
{
    const char* name;
    int page;
    std::function<void(RConfig&, const QString&)> store;
    std::function<QString(const RConfig&)> stored;
    std::function<QString(TFormOptions&)> shown;
    // Two stored values and how each shows; what OK stores back from each (empty: the value itself).
    const char* value;
    const char* valueShown;
    const char* valueBack;
    const char* other;
    const char* otherShown;
    const char* otherBack;
    // What the page shows after its reset; null where the default depends on the machine.
    const char* resetShown;
};

inline QString OnOff(const QAbstractButton* box)
{
    return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
}

// A check box of an int setting: 1 shows on, 0 off; reset gives on or off.
#define ZYQ_CHECK(PAGE, FIELD, BOX, RESET)                                                                                    \
    PageRowCase                                                                                                               \
    {                                                                                                                         \
#BOX, PAGE,                                                                                                           \
            [](RConfig & c,                                                                                                   \
               const QString&                                                                                                 \
                   v) { c.FIELD = v.toInt(); },                                                                               \
                                             [](const RConfig&                                                                \
                                                    c) { return QString::number(c.FIELD); },                                  \
                                                                                          [](TFormOptions &                   \
                                                                                             d) { return OnOff(d.BOX); },     \
                                                                                                                       "1",   \
                                                                                                                       "on",  \
                                                                                                                       "",    \
                                                                                                                       "0",   \
                                                                                                                       "off", \
                                                                                                                       "",    \
                                                                                                                       RESET  \
    }
// A number field of an int setting.
#define ZYQ_NUMBER(PAGE, FIELD, EDIT, A, B, RESET)                                                                     \
    PageRowCase                                                                                                        \
    {                                                                                                                  \
#EDIT, PAGE, [](RConfig& c, const QString& v) { c.FIELD = v.toInt(); },                                        \
            [](const RConfig& c) { return QString::number(c.FIELD); }, [](TFormOptions& d) { return d.EDIT->text(); }, \
            #A, #A, "", #B, #B, "", RESET       \
    }
// A line edit of a string setting.
#define ZYQ_TEXT(PAGE, FIELD, EDIT, A, B, RESET)                                                                       \
    PageRowCase                                                                                                        \
    {                                                                                                                  \
#EDIT, PAGE,                                                                                                   \
            [](RConfig & c,                                                                                            \
               const QString&                                                                                          \
                   v) { c.FIELD = v; }, [](const RConfig& c) { return c.FIELD; },                                      \
                                                                               [](TFormOptions &                       \
                                                                                  d) { return d.EDIT->text(); }, A, A, \
                                                                                                              "", B,   \
                                                                                                              B, "",   \
                                                                                                              RESET    \
    }
// A combo box whose index is the setting.
#define ZYQ_INDEX(PAGE, FIELD, COMBO, A, B, RESET)                                                                     \
    PageRowCase                                                                                                        \
    {                                                                                                                  \
#COMBO, PAGE, [](RConfig& c, const QString& v) { c.FIELD = v.toInt(); },                                       \
            [](const RConfig& c) { return QString::number(c.FIELD); },                                                 \
            [](TFormOptions& d) { return QString::number(d.COMBO->currentIndex()); }, #A, #A, "", #B, #B, "", RESET       \
    }

// Stores each value, loads the page, checks what it shows, stores the other value behind the dialog's back and
// presses OK: the shown value must come back. Then the page's reset must show its default.
inline void ExpectRowsRoundTrip(TFormOptions& dialog, RConfig& config, std::span<const PageRowCase> rows)
{
    for (const PageRowCase& row : rows) {
        SCOPED_TRACE(row.name);
        const struct
        {
            const char* value;
            const char* shown;
            const char* back;
            const char* other;
        } passes[] = {{row.value, row.valueShown, row.valueBack, row.other},
                      {row.other, row.otherShown, row.otherBack, row.value}};
        for (const auto& pass : passes) {
            row.store(config, QString::fromUtf8(pass.value));
            dialog.Setup();
            EXPECT_EQ(row.shown(dialog), QString::fromUtf8(pass.shown)) << "loading " << pass.value;
            row.store(config, QString::fromUtf8(pass.other));
            // Every row's values pass the checks: a box here is a failed check.
            BoxCloser closer;
            dialog.ApplyOptions(0);
            for (const SeenBox& box : closer.seen)
                ADD_FAILURE() << "box: " << box.text.toStdString();
            EXPECT_EQ(row.stored(config), QString::fromUtf8(*pass.back ? pass.back : pass.value))
                << "writing back " << pass.value;
        }
        if (!row.resetShown)
            continue;
        dialog.Setup();
        dialog.ResetOptions(row.page);
        EXPECT_EQ(row.shown(dialog), QString::fromUtf8(row.resetShown)) << "reset";
    }
}

// One field's text and what OK makes of it: no message, or the message, with the field's page shown and the field
// focused. prepare (may be empty) sets the other widgets the check depends on.
struct FieldCheckCase
{
    const char* field;
    QString text;
    const char* message;
    int page;
    std::function<void(TFormOptions&)> prepare;
};

inline void ExpectFieldChecks(TFormOptions& dialog, std::span<const FieldCheckCase> cases)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    for (const FieldCheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text.left(32).toStdString());
        dialog.Setup();
        dialog.ShowGroup(TFormOptions::kPageGeneral);
        if (c.prepare)
            c.prepare(dialog);
        auto* field = dialog.findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr);
        field->setText(c.text);
        BoxCloser closer(Press(QStringLiteral("&OK")));
        const int result = dialog.ValidateInput();
        if (!*c.message) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(closer.seen.empty());
            continue;
        }
        EXPECT_EQ(result, -1);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: ") + QString::fromUtf8(c.message));
        EXPECT_EQ(dialog.fCurrentPage, c.page);
        EXPECT_EQ(dialog.StackOptions->currentIndex(), c.page);
        EXPECT_EQ(dialog.focusWidget(), field);
    }
    dialog.hide();
}
