/*
 * Starts a writer process again and again on the same database, kills it at a random moment, and
 * compares what the database then holds with what the writer printed. A run reads the output up to
 * "ready", waits for the start of the first, second or third write, lets a random delay pass and
 * kills. The complete output lines give the list of done writes, which check looks up after the
 * engine's own checks and the invariants. The database is carried over from run to run, so one
 * lasting fault can be reported by several runs.
 */
#include "crash_harness.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>

#include "c_connections.h"
#include "database.h"
#include "database_settings.h"
#include "database_setup.h"

namespace {

// As the child stores them: invoices of many lines, and those it closes
// (the invariant "invoice stored in part" names the same two counts).
const int kInvoiceLines = 200;
const int kClosingLines = 100;
// Used twice in a run, with a fresh deadline each time: for reaching "ready" and for reaching the
// write to be killed.
const int kReadyTimeoutMs = 60000;

// Callers tell a failed select from an empty result by error alone, so error must never stay empty
// after a failure.
struct Query {
    RowTable rows;
    QString error;
};

Query select(const QString& sql, const QVariantList& binds = {}) {
    Query q;
    DbError error;
    // A failure without a description still gets a text with its number; otherwise it would look
    // like a query that found nothing, which for an invariant means a pass.
    if (!Database::select(C_Connections::StringConnect_Access(), sql, binds, &q.rows, &error))
        q.error = error.description.isEmpty() ? QStringLiteral("error %1").arg(error.number) : error.description;
    return q;
}

// The checks that hold whatever was written: each gives the rows that break it.
struct Invariant {
    // The sql must return no rows when the rule holds; the first row it does return is printed
    // after name in the fault.
    const char* name;
    const char* sql;
};
// The LEFT JOIN in "invoice stored in part" keeps invoices with no lines at all: they count 0,
// which is not 100 or 200, and are reported too.
const Invariant kInvariants[] = {
    {"project without lines",
     "SELECT p.CampoType_Operator, p.Id_Operator FROM Project p "
     "WHERE NOT EXISTS (SELECT 1 FROM Project_Detail d WHERE d.Id_Project = p.Id)"},
    {"closed invoice with a line not reconciled",
     "SELECT p.Id_Operator, d.id FROM Project p JOIN Project_Detail d ON d.Id_Project = p.Id "
     "WHERE p.CampoType_Operator = 'Factura' AND p.State_Project = 'Cancelado' "
     "AND (d.NumberProviderFact IS NULL OR d.Vr_FactProvider IS NULL OR d.Winner_Loser IS NULL)"},
    {"open invoice with a line reconciled",
     "SELECT p.Id_Operator, d.id FROM Project p JOIN Project_Detail d ON d.Id_Project = p.Id "
     "WHERE p.CampoType_Operator = 'Factura' AND p.State_Project = 'inicial' "
     "AND d.NumberProviderFact IS NOT NULL"},
    {"invoice stored in part",
     "SELECT p.Id_Operator, count(d.id) FROM Project p LEFT JOIN Project_Detail d ON d.Id_Project = p.Id "
     "WHERE p.CampoType_Operator = 'Factura' GROUP BY p.Id HAVING count(d.id) NOT IN (100, 200)"},
    {"number repeated within a type",
     "SELECT CampoType_Operator, Id_Operator, count(*) FROM Project "
     "GROUP BY CampoType_Operator, Id_Operator HAVING count(*) > 1"},
    {"line of no project", "SELECT d.id FROM Project_Detail d LEFT JOIN Project p ON p.Id = d.Id_Project "
                           "WHERE p.Id IS NULL"},
    {"receipt number repeated",
     "SELECT Id_Operator, count(*) FROM Receipt GROUP BY Id_Operator HAVING count(*) > 1"},
    {"receipt of no invoice, or of another client",
     "SELECT r.Id_Operator FROM Receipt r LEFT JOIN Project p ON p.Id = r.Id_Project "
     "WHERE p.Id IS NULL OR p.Id_Client <> r.Id_Client"},
    {"invoice paid above what it owed",
     "SELECT p.Id_Operator FROM Project p WHERE coalesce(p.VR_Total, 0) - coalesce(p.VR_Abono, 0) < "
     "(SELECT coalesce(sum(r.Amount), 0) FROM Receipt r WHERE r.Id_Project = p.Id AND r.Annul_Date IS NULL)"},
};

// RowTable takes the field first and the row second, so this walks across the fields of row 0.
QString firstRow(const RowTable& rows) {
    QStringList cells;
    for (int f = 0; f < rows.fieldCount(); ++f) cells << rows.text(f, 0);
    return cells.join(QLatin1Char(' '));
}

}  // namespace

CrashHarness::CrashHarness(const QString& folder) : m_folder(folder) {}

// The path comes from a macro that the build must define as a string literal.
QString CrashHarness::childProgram() { return QStringLiteral(VELMORA_CRASH_CHILD); }

bool CrashHarness::prepare(QString* error) {
    C_Connections::setProgramFolder(m_folder);
    QString password = QStringLiteral("Clave-Choque-1");
    return DatabaseSetup::createConfigured(true, &password, error, DatabaseSetup::Fill(), nullptr);
}

// The seed fixes the sequence of delays, not the moment the kill hits, which still depends on how
// fast the child runs.
CrashHarness::Outcome CrashHarness::run(const QString& operation, int kills, int maxDelayMs, quint32 seed) {
    Outcome outcome;
    QRandomGenerator random(seed);
    for (int k = 0; k < kills; ++k) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(childProgram(), {m_folder, operation});
        QByteArray out;
        // Up to "ready" the child opens the file and, for closings, stores
        // the invoices it will close; the kill comes after.
        QDeadlineTimer readyLimit(kReadyTimeoutMs);
        // The search is made in all the output gathered so far, because one read may end in the
        // middle of "ready".
        while (!out.contains("ready\n") && child.state() != QProcess::NotRunning && !readyLimit.hasExpired()) {
            child.waitForReadyRead(int(qMax<qint64>(1, readyLimit.remainingTime())));
            out += child.readAllStandardOutput();
        }
        // A writer that never got ready ends the whole series. This run is not counted in kills,
        // so a caller that compares the count notices the missing runs as well.
        if (!out.contains("ready\n")) {
            child.kill();
            child.waitForFinished();
            outcome.faults << QStringLiteral("%1 run %2: the writer did not start: %3")
                                  .arg(operation)
                                  .arg(k + 1)
                                  .arg(QString::fromLocal8Bit(out + child.readAllStandardError()));
            break;
        }
        // A random moment inside a write: after a few writes reported done
        // (none, one or two, in turn, so that done writes are always among
        // those checked whatever the machine's speed), the next write's
        // start, then a random delay. The output is read meanwhile so that
        // the child never waits on a full pipe.
        const int doneFirst = k % 3;
        QDeadlineTimer progressLimit(kReadyTimeoutMs);
        // Starts printed before "ready", by the invoices stored for closing, must not count. The
        // cut keeps "ready\n" itself, so its line break lets the very first start match "\nstart
        // ".
        const auto startsSinceReady = [&] { return out.mid(out.indexOf("ready\n")).count("\nstart "); };
        // With doneFirst 2 the loop goes on until a third start is seen.
        while (startsSinceReady() <= doneFirst && child.state() != QProcess::NotRunning &&
               !progressLimit.hasExpired()) {
            child.waitForReadyRead(int(qMax<qint64>(1, progressLimit.remainingTime())));
            out += child.readAllStandardOutput();
        }
        // The delay is drawn in microseconds, from 0 up to but not including the bound: 40 ms
        // gives 0 to 39999. The qMax keeps the bound above zero when maxDelayMs is 0.
        QDeadlineTimer moment(std::chrono::microseconds(random.bounded(qMax(1, maxDelayMs) * 1000)));
        while (!moment.hasExpired() && child.state() != QProcess::NotRunning) {
            // Arriving output ends the wait early; the loop then waits again for whatever is left
            // of the delay.
            child.waitForReadyRead(int(qMax<qint64>(0, moment.remainingTime())));
            out += child.readAllStandardOutput();
        }
        // Must be read before the kill, after which a writer that ended by itself looks the same
        // as a killed one.
        const bool running = child.state() != QProcess::NotRunning;
        child.kill();  // SIGKILL
        // The child has to be gone before check opens the database, and its last lines may still
        // sit in the pipe, so the output is read once more afterwards. A done line missed here
        // would be a write left unchecked.
        child.waitForFinished();
        out += child.readAllStandardOutput();
        ++outcome.kills;
        if (!running)
            outcome.faults << QStringLiteral("%1 run %2: the writer ended before the kill: %3 %4")
                                  .arg(operation)
                                  .arg(k + 1)
                                  .arg(QString::fromLocal8Bit(out.right(200)),
                                       QString::fromLocal8Bit(child.readAllStandardError().right(400)));

        // What the child reported; a line cut by the kill says nothing.
        QList<QPair<QString, qint64>> done;
        QString last;
        const QList<QByteArray> lines = out.split('\n');
        // The piece after the last line break is skipped: it is empty or a line cut by the kill.
        // "start Venta 7\ndone Ve" yields just the start, so the write counts as killed inside and
        // nothing is claimed done.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> words = lines[i].split(' ');
            // Done lines from before "ready" are taken too, so the invoices stored for closing are
            // checked as well.
            if (words.size() == 3 && words[0] == "done") done.append({QString::fromUtf8(words[1]), words[2].toLongLong()});
            if (!lines[i].isEmpty()) last = QString::fromUtf8(lines[i]);
        }
        // This includes a kill that came after the store had returned but before its done line was
        // out.
        if (last.startsWith(QLatin1String("start "))) ++outcome.insideWrite;
        outcome.reportedDone += done.size();

        for (const QString& fault : check(done))
            outcome.faults << QStringLiteral("%1 run %2: %3").arg(operation).arg(k + 1).arg(fault);
        // Closes this process's connections, so that the check after the next kill opens the
        // database anew.
        Database::closeAll();
        // Tested between runs, so a single run may pass 20; after that the remaining runs are
        // dropped and kills stays below the number asked for.
        if (outcome.faults.size() > 20) break;
    }
    return outcome;
}

QStringList CrashHarness::check(const QList<QPair<QString, qint64>>& done) const {
    QStringList faults;
    C_Connections::setProgramFolder(m_folder);
    if (DatabaseSettings::current().server()) {
        // The server keeps its files whole and checks every reference as it
        // is written: what a kill may leave behind is in the invariants.
        const Query open = select(QStringLiteral("SELECT 1"));
        // If the database does not open, the later queries would just repeat the same failure, so
        // this one fault is returned alone.
        if (!open.error.isEmpty()) return {QStringLiteral("the database does not open: ") + open.error};
    } else {
        const Query integrity = select(QStringLiteral("PRAGMA integrity_check"));
        if (!integrity.error.isEmpty()) return {QStringLiteral("the database does not open: ") + integrity.error};
        // SQLite answers with a single row "ok" when it finds nothing, otherwise with one row per
        // problem, of which the first is reported.
        if (integrity.rows.text(0, 0) != QLatin1String("ok"))
            faults << QStringLiteral("integrity check: ") + integrity.rows.text(0, 0);
        // Returns one row per broken reference, so an empty result is the good one.
        const Query keys = select(QStringLiteral("PRAGMA foreign_key_check"));
        if (!keys.error.isEmpty() || !keys.rows.isEmpty())
            faults << QStringLiteral("reference check: ") + keys.error + firstRow(keys.rows);
    }
    for (const Invariant& invariant : kInvariants) {
        const Query q = select(QLatin1String(invariant.sql));
        // A query that fails is a fault too, so an invariant that cannot run does not pass
        // unnoticed.
        if (!q.error.isEmpty() || !q.rows.isEmpty())
            faults << QStringLiteral("%1: %2%3").arg(QLatin1String(invariant.name), q.error, firstRow(q.rows));
    }
    for (const auto& [type, number] : done) {
        if (type == QLatin1String("Recibo")) {
            const Query r = select(QStringLiteral("SELECT count(*) FROM Receipt WHERE Id_Operator = ? AND Amount > 0"),
                                   {number});
            if (!r.error.isEmpty() || r.rows.value(0, 0).toLongLong() != 1)
                faults << QStringLiteral("Recibo %1 reported done but not stored %2").arg(number).arg(r.error);
            continue;
        }
        // "Cancelado" reports the closing of an invoice, whose row keeps the type "Factura" and
        // its number.
        const QString stored = type == QLatin1String("Cancelado") ? QStringLiteral("Factura") : type;
        const Query q = select(QStringLiteral("SELECT p.State_Project, (SELECT count(*) FROM Project_Detail d "
                                              "WHERE d.Id_Project = p.Id) FROM Project p "
                                              "WHERE p.CampoType_Operator = ? AND p.Id_Operator = ?"),
                               {stored, number});
        const QString what = QStringLiteral("%1 %2 reported done").arg(type).arg(number);
        // No row means the write was lost; two rows mean the number was given twice.
        if (!q.error.isEmpty() || q.rows.rowCount() != 1) {
            faults << what + QStringLiteral(" but not stored ") + q.error;
            continue;
        }
        const QString state = q.rows.text(0, 0);
        const qint64 lines = q.rows.value(1, 0).toLongLong();
        // Either count will do, because the done line does not say which loop stored the invoice.
        // Its state is not looked at, since a later write may have closed it.
        if (type == QLatin1String("Factura") && lines != kInvoiceLines && lines != kClosingLines)
            faults << what + QStringLiteral(" with %1 lines").arg(lines);
        if (type == QLatin1String("Venta") && (lines != 1 || state != QLatin1String("Cancelado")))
            faults << what + QStringLiteral(" as %1 with %2 lines").arg(state).arg(lines);
        if (type == QLatin1String("Cancelado") && state != QLatin1String("Cancelado"))
            faults << what + QStringLiteral(" but still ") + state;
    }
    return faults;
}
