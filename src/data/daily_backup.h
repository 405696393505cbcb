#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QThread;

// The day's copy of the database (DatabaseBackup::daily) made on a thread of
// its own, so that the window shown meanwhile paints and answers at once. The
// copy goes through a connection that thread opens for itself (a Qt SQL
// connection belongs to the thread that made it), and its outcome comes back
// to the thread that started it, once.
class DailyBackup : public QObject {
    Q_OBJECT

public:
    explicit DailyBackup(QObject* parent = nullptr);
    // A copy still being made is finished first, so that the program's end
    // leaves neither half a copy nor its hidden file behind.
    ~DailyBackup() override;

    // The day's copy as of now, unless one of that day is there. For a
    // database found usable on this thread; once per object (later calls do
    // nothing).
    void start(const QDateTime& now);
    // From start() until finished() has been sent.
    bool isRunning() const { return m_running; }
    // Blocks until the copying thread is over (finished() still comes
    // through the event loop).
    void wait();

signals:
    // Empty when the copy was made or not needed, otherwise the Spanish text
    // to show the user.
    void finished(const QString& failure);

private:
    QThread* m_thread = nullptr;
    QString m_failure;
    bool m_running = false;
};
