#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <functional>

// Slows down guessing passwords by hand: after a few failed logins for a nick,
// or many for the program as a whole, the next attempt has to wait, and the
// wait doubles with every further failure up to a ceiling. A success clears
// the count of its nick and the overall count.
class LoginThrottle {
public:
    using Clock = std::function<qint64()>;  // milliseconds, only ever compared

    // The failure that starts the waiting: the third for one nick, the
    // fifth for the program (so changing nicks does not help).
    static const int WaitFromFailureOfNick = 3;
    static const int WaitFromFailureOverall = 5;
    static const qint64 FirstDelayMs = 1000;
    static const qint64 LongestDelayMs = 30000;

    // The steady clock of the machine unless a test gives its own.
    explicit LoginThrottle(Clock clock = Clock());

    // Records a failed attempt for the nick as typed (unknown nicks count too).
    void failed(const QString& nick);
    void succeeded(const QString& nick);

    // Milliseconds until the next attempt may be made; 0 when it may now.
    qint64 remainingMs() const;

    // The wait after a run of failures: 0 before the failure numbered
    // waitFrom, FirstDelayMs at it, then doubling, at most LongestDelayMs.
    static qint64 delayFor(int failures, int waitFrom);

private:
    static QString keyOf(const QString& nick);

    Clock m_clock;
    QHash<QString, int> m_perNick;
    int m_overall = 0;
    qint64 m_notBefore = 0;
};
