#pragma once

#include <QString>
#include <vector>

// The lines a benchmark prints. When the environment names a file in
// VELMORA_BENCH_RESULTS, each figure is also appended to it as one
// tab-separated row (label, median, min, max, goal, processor time median,
// unit), which bench/run.sh gathers into its table.
class BenchReport {
public:
    // Times in ms; goalMs 0 for none; cpuMs may be empty.
    static void times(const QString& label, const std::vector<double>& ms, double goalMs,
                      const std::vector<double>& cpuMs = {});
    // Times in ms whose goal is judged on the processor time median: on a
    // machine busy with other work the wall time also holds the waits for a
    // core, which the operation does not cause.
    static void processorTimes(const QString& label, const std::vector<double>& ms,
                               const std::vector<double>& cpuMs, double cpuGoalMs);
    // Peak resident memory figures in MiB; goalMiB 0 for none.
    static void memory(const QString& label, const std::vector<double>& mib, double goalMiB);
    // How many times faster than the naive way; goal 0 for none.
    static void ratio(const QString& label, double times, double goal);
    // A figure of its own unit ("invoices/s"), without a goal.
    static void figure(const QString& label, double value, const QString& unit);
    // A line for the reader only.
    static void note(const QString& text);
};
