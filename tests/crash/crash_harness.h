#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Kills a writer (crash_child) with SIGKILL at random moments while it stores
// invoices or quick sales, closes invoices or records receipts, and after
// every kill opens the database the way the program does and checks it: the
// engine's integrity check, no project without lines, no closed invoice with
// a line left unreconciled, no number twice within a type, no receipt number
// twice nor an invoice paid above what it owed, and every write the child
// reported done present and whole.
class CrashHarness {
public:
    struct Outcome {
        int kills = 0;
        int insideWrite = 0;   // kills that came between a write's start and its done
        int reportedDone = 0;  // writes the child reported done, all checked
        QStringList faults;    // one line per check that failed
    };

    // folder: an empty folder that stands for the program's folder.
    explicit CrashHarness(const QString& folder);

    // Creates the demo database in the folder (or, with a server in the
    // settings, in the server's empty database they name); false with the
    // reason.
    bool prepare(QString* error);

    // kills runs of the child on operation ("invoice", "sale", "close" or "receipt"),
    // each killed after a random delay of up to maxDelayMs from the start of
    // its first, second or third write (in turn).
    Outcome run(const QString& operation, int kills, int maxDelayMs, quint32 seed);

    static QString childProgram();
    static QStringList operations() {
        return {QStringLiteral("invoice"), QStringLiteral("sale"), QStringLiteral("close"), QStringLiteral("receipt")};
    }

private:
    // The checks of the database as it stands; done holds the writes reported
    // done (type, number).
    QStringList check(const QList<QPair<QString, qint64>>& done) const;

    QString m_folder;
};
