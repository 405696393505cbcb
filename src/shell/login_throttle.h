#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Slows down guessing passwords by hand: after a few failed logins for a nick,
// or many for the program as a whole, the next attempt has to wait, and the
// wait doubles with every further failure up to a ceiling. The failures of
// each nick are kept in the database, so that restarting the program or
// going to another terminal does not end a nick's wait; those of the run as
// a whole are counted here. A success clears the count of its nick and the
// overall count.
class LoginThrottle {
public:
    using Clock = std::function<qint64()>;  // milliseconds since the epoch

    // The failure that starts the waiting: the third for one nick, the
    // fifth for the program (so changing nicks does not help).
    static const int WaitFromFailureOfNick = 3;
    static const int WaitFromFailureOverall = 5;
    static const qint64 FirstDelayMs = 1000;
    static const qint64 LongestDelayMs = 30000;

    // The computer's clock unless a test gives its own.
    explicit LoginThrottle(Clock clock = Clock());

    // The nick the next attempt is for: its failures so far, from any run on
    // any terminal, decide its wait. An empty nick has none.
    void choose(const QString& nick);
    // Records a failed attempt for the nick as typed (unknown nicks count too).
    void failed(const QString& nick);
    void succeeded(const QString& nick);

    // Milliseconds until the next attempt may be made; 0 when it may now.
    qint64 remainingMs() const;

    // The wait after a run of failures: 0 before the failure numbered
    // waitFrom, FirstDelayMs at it, then doubling, at most LongestDelayMs.
    static qint64 delayFor(int failures, int waitFrom);

private:
    // A wait of delay that ends at notBefore, as left now: never longer than
    // the delay itself, should the clock be set back.
    qint64 left(qint64 notBefore, qint64 delay) const;

    Clock m_clock;
    int m_overall = 0;
    // This window's wait after its own last failure, whatever the nick.
    qint64 m_notBefore = 0;
    qint64 m_delay = 0;
    // The chosen nick's wait, from its stored failures.
    qint64 m_nickNotBefore = 0;
    qint64 m_nickDelay = 0;
};
