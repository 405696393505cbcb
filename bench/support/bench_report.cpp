/*
 * Formats benchmark results for the console and mirrors the figures to an optional results file.
 * times(), processorTimes() and memory() share figures(), which reduces a series of runs to
 * median, minimum and maximum and judges the goal. ratio() and figure() take a single value and
 * build their own line. All of these end in record(), whereas note() just prints.
 */
#include "bench_report.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "bench_measure.h"

namespace {

// Columns without a value are passed as empty strings, so each row keeps its seven fields. An
// unset variable or a file that cannot be opened skips the row silently.
void record(const QString& label, const QString& median, const QString& lo, const QString& hi, const QString& goal,
            const QString& cpu, const QString& unit) {
    const QString path = qEnvironmentVariable("VELMORA_BENCH_RESULTS");
    if (path.isEmpty()) return;
    QFile file(path);
    // Append mode lets several benchmarks, run one after another, add to the same file.
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&file);
    out << QStringList{label, median, lo, hi, goal, cpu, unit}.join(QLatin1Char('\t')) << '\n';
}

QString fixed(double v, int decimals = 2) { return QString::number(v, 'f', decimals); }

void figures(const QString& label, const std::vector<double>& values, double goal, const std::vector<double>& cpu,
             const char* unit, const char* goalSign, bool goalOnCpu = false) {
    // Returns before minmax_element, whose iterators could not be dereferenced for an empty
    // series; no row is recorded either.
    if (values.empty()) {
        std::printf("%-60s no successful run\n", qPrintable(label));
        return;
    }
    const double median = BenchMeasure::median(values);
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    QString line = QStringLiteral("%1 median %2 %3  (min %4, max %5, %6 runs")
                       .arg(label, -60)
                       .arg(median, 8, 'f', 2)
                       .arg(QLatin1String(unit))
                       .arg(*lo, 0, 'f', 2)
                       .arg(*hi, 0, 'f', 2)
                       .arg(values.size());
    if (!cpu.empty()) line += QStringLiteral("; processor time median %1 ms").arg(BenchMeasure::median(cpu), 0, 'f', 2);
    line += QLatin1Char(')');
    QString goalText;
    if (goal > 0) {
        goalText = QStringLiteral("%1 %2 %3").arg(QLatin1String(goalSign)).arg(goal).arg(QLatin1String(unit));
        // bench/run.sh judges a goal so marked on the processor time column.
        if (goalOnCpu) goalText += QStringLiteral(" processor time");
        // With a wall median of 120 ms, a processor median of 80 and a goal of 100, the goal is
        // met if goalOnCpu is set and not met otherwise.
        const double judged = goalOnCpu ? BenchMeasure::median(cpu) : median;
        line += QStringLiteral("  goal %1: %2").arg(goalText, judged <= goal ? QStringLiteral("met")
                                                                             : QStringLiteral("NOT MET"));
    }
    std::printf("%s\n", qPrintable(line));
    // Flushed so that a line shows at once even when the output goes to a pipe or file.
    std::fflush(stdout);
    record(label, fixed(median), fixed(*lo), fixed(*hi), goalText,
           cpu.empty() ? QString() : fixed(BenchMeasure::median(cpu)), QLatin1String(unit));
}

}  // namespace

void BenchReport::times(const QString& label, const std::vector<double>& ms, double goalMs,
                        const std::vector<double>& cpuMs) {
    figures(label, ms, goalMs, cpuMs, "ms", "<=");
}

void BenchReport::processorTimes(const QString& label, const std::vector<double>& ms,
                                 const std::vector<double>& cpuMs, double cpuGoalMs) {
    // Without processor times the goal is dropped, because the median of an empty series is 0 and
    // would pass as met.
    figures(label, ms, cpuMs.empty() ? 0 : cpuGoalMs, cpuMs, "ms", "<=", true);
}

void BenchReport::memory(const QString& label, const std::vector<double>& mib, double goalMiB) {
    figures(label, mib, goalMiB, {}, "MiB", "<=");
}

void BenchReport::ratio(const QString& label, double times, double goal) {
    QString line = QStringLiteral("%1 %2x").arg(label, -60).arg(times, 0, 'f', 1);
    const QString goalText = goal > 0 ? QStringLiteral(">= %1x").arg(goal) : QString();
    // Here larger is better, so the comparison is reversed. It uses the unrounded value: 4.96
    // against a goal of 5 prints as 5.0x but is NOT MET.
    if (goal > 0) line += QStringLiteral("  goal %1: %2").arg(goalText, times >= goal ? QStringLiteral("met")
                                                                                      : QStringLiteral("NOT MET"));
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    record(label, fixed(times, 1), QString(), QString(), goalText, QString(), QStringLiteral("x"));
}

void BenchReport::figure(const QString& label, double value, const QString& unit) {
    std::printf("%s\n", qPrintable(QStringLiteral("%1 %2 %3").arg(label, -60).arg(value, 0, 'f', 1).arg(unit)));
    std::fflush(stdout);
    // The recorded unit starts with a space, unlike the x of ratio(), which directly follows its
    // number.
    record(label, fixed(value, 1), QString(), QString(), QString(), QString(), QLatin1Char(' ') + unit);
}

void BenchReport::note(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}
