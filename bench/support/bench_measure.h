#pragma once

#include <QtGlobal>
#include <vector>

// The clock and the memory figures of a benchmark.
class BenchMeasure {
public:
    // Wall time from start() to now, in ms, and the processor time this
    // process spent meanwhile: on a machine busy with other work the wall
    // time also holds the waits for a core.
    void start();
    double wallMs() const;
    double cpuMs() const;

    static double processCpuMs();
    // Peak resident memory (VmHWM) of this process so far, in MiB; -1 when unknown.
    static double peakResidentMiB();

    static double median(std::vector<double> values);

private:
    qint64 m_wallStart = 0;
    double m_cpuStart = 0;
};
