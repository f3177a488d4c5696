#pragma once

#include <QString>

class RProcess;

// What a process or drive document was when it was opened, kept under its name ("Process: sleep (4711)",
// "Physical Drive 201:") so that a recent entry reopens only that same process or device, and read-only when it
// was opened read-only. Ids of processes and numbers of drives are handed out again: the name alone may meet
// another program or disk later.
//
// The records live in a small file of the configuration folder, read and written on each call (only process
// and drive opens come here). Main thread.
class RRecentSources
{
public:
    struct Record
    {
        QString identity;
        bool readOnly = false;
    };

    // False when nothing is kept under the name.
    static bool Find(const QString& name, Record* record);
    static void Remember(const QString& name, const Record& record);
    static void Forget(const QString& name);

    // The identity of a running process: its id and its start time.
    static QString ProcessIdentity(const RProcess& process);
    // The identity of the device now behind a drive name; empty when there is none.
    static QString DriveIdentity(const QString& name);

    // How many records are kept; the oldest go first.
    static constexpr int kMaxRecords = 128;
};
