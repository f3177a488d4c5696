#pragma once

// The options dialog over a configuration whose Edit As list is built by the test.

#include "MessagesTestSupport.h"
#include "OptionsFixture.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RInterface.h"

#include <QComboBox>

class OptionsEditAsFixture : public OptionsFixture
{
protected:
    // Character set IDs of the built-in list.
    static constexpr int kAscii = 0;
    static constexpr int kAnsi = 1;
    static constexpr int kEbcdic = 3;
    static constexpr int kUnicode = 4;
    static constexpr int kUtf8 = 20;

    struct Profile
    {
        const char* name;
        int id;
        bool text;
        int charSet;
    };

    // Replaces the configuration's profiles, then opens the dialog on the Edit As page.
    void Open(std::initializer_list<Profile> profiles)
    {
        RConfig::ClearInterfaces(fConfig->fInterfaces);
        for (const Profile& p : profiles) {
            auto* profile = new RInterface;
            profile->fName = QString::fromUtf8(p.name);
            profile->fID = p.id;
            profile->fCharSetID = p.charSet;
            if (p.text) {
                profile->fTextMode = 1;
                fConfig->SetTextInterface(profile);
            } else {
                profile->fTextMode = 0;
                fConfig->SetHexInterface(profile);
            }
            fConfig->fInterfaces.Add(profile);
        }
        D().Setup();
        D().ShowGroup(TFormOptions::kPageInterfaces);
    }

    TFormOptions& D() { return *fDialog; }
    RInterface* Working(int index) { return static_cast<RInterface*>(D().fInterfaces.Get(index)); }
    RInterface* Stored(int index) { return static_cast<RInterface*>(fConfig->fInterfaces.Get(index)); }
    void Select(int index) { D().ListInterfaces->setCurrentRow(index); }
    // The combo index of the working character set with the ID.
    int CharSetIndex(int id) { return RConfig::FindCharSetIndexByID(D().fCharSets, id); }
    QStringList Items(const QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // Presses OK with every box answered by the button; returns what the boxes said.
    std::vector<SeenBox> PressOKAnswering(const QString& button = QStringLiteral("&OK"))
    {
        BoxCloser closer(Press(button));
        PressOK();
        return closer.seen;
    }
};
