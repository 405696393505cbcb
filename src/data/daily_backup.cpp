#include "daily_backup.h"

#include <QThread>
#include <sys/resource.h>
#include <unistd.h>

#include "database_backup.h"

DailyBackup::DailyBackup(QObject* parent) : QObject(parent) {}

DailyBackup::~DailyBackup() {
    wait();
    delete m_thread;
}

void DailyBackup::start(const QDateTime& now) {
    if (m_thread) return;
    m_running = true;
    const std::function<QString()> task = DatabaseBackup::dailyTask(now);
    m_thread = QThread::create([this, task] {
        // The copy gives way to the interface when they share a core (the
        // nice value of a Linux thread is its own).
        ::setpriority(PRIO_PROCESS, ::gettid(), 10);
        m_failure = task();
    });
    m_thread->setObjectName(QStringLiteral("daily backup"));
    // Queued to this object's thread; dropped if this object is gone first.
    connect(m_thread, &QThread::finished, this, [this] {
        m_running = false;
        emit finished(m_failure);
    });
    m_thread->start();
}

void DailyBackup::wait() {
    if (m_thread) m_thread->wait();
}
