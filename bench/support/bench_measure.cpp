/*
 * Takes wall and processor time from the system clocks as differences from start(), which must be
 * called first, and reads peak memory from Linux's /proc.
 */
#include "bench_measure.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <algorithm>
#include <ctime>

namespace {

// The monotonic clock does not jump when the system time is set.
qint64 monotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

void BenchMeasure::start() {
    m_cpuStart = processCpuMs();
    m_wallStart = monotonicNs();
}

double BenchMeasure::wallMs() const { return (monotonicNs() - m_wallStart) / 1e6; }

double BenchMeasure::cpuMs() const { return processCpuMs() - m_cpuStart; }

double BenchMeasure::processCpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double BenchMeasure::peakResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double BenchMeasure::median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count averages the middle two: 1, 3, 5, 9 gives 4.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}
