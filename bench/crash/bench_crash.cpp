// The long form of the crash harness: the storing of an invoice of 200 lines,
// of a quick sale and the closing of an invoice, each killed with SIGKILL at
// random moments (200 times by default), the database checked after every
// kill. Exits 1 when any check failed.
//
// Run: build-dir/bench/bench_crash [kills per operation] [longest delay in ms] [seed]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "crash_harness.h"
#include "database.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int kills = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const int maxDelayMs = argc > 2 ? QByteArray(argv[2]).toInt() : 40;
    const quint32 seed = argc > 3 ? QByteArray(argv[3]).toUInt() : QRandomGenerator::global()->generate();
    std::printf("%d kills per operation, delays up to %d ms from the start of a write, seed %u\n", kills,
                maxDelayMs, seed);
    int failed = 0;
    for (const QString& operation : CrashHarness::operations()) {
        QTemporaryDir dir;
        CrashHarness harness(dir.path());
        QString error;
        if (!harness.prepare(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        QElapsedTimer clock;
        clock.start();
        const CrashHarness::Outcome outcome = harness.run(operation, kills, maxDelayMs, seed);
        Database::closeAll();
        std::printf("%-8s kills %4d, inside a write %4d (%.0f %%), writes reported done and found %5d, "
                    "failed checks %d, %.1f s\n",
                    qPrintable(operation), outcome.kills, outcome.insideWrite,
                    outcome.kills ? 100.0 * outcome.insideWrite / outcome.kills : 0.0, outcome.reportedDone,
                    int(outcome.faults.size()), clock.elapsed() / 1000.0);
        for (const QString& fault : outcome.faults) std::printf("  %s\n", qPrintable(fault));
        std::fflush(stdout);
        failed += outcome.faults.size();
    }
    return failed ? 1 : 0;
}
