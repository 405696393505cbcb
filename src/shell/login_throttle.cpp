#include "login_throttle.h"

#include <QDateTime>
#include <algorithm>

#include "c_users.h"

LoginThrottle::LoginThrottle(Clock clock) : m_clock(std::move(clock)) {
    // The computer's clock, as the failures are stored for other runs and
    // other terminals to read; a clock set back never lengthens a wait.
    if (!m_clock) m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

qint64 LoginThrottle::delayFor(int failures, int waitFrom) {
    if (failures < waitFrom) return 0;
    qint64 delay = FirstDelayMs;
    for (int i = waitFrom; i < failures && delay < LongestDelayMs; ++i) delay *= 2;
    return std::min(delay, LongestDelayMs);
}

void LoginThrottle::choose(const QString& nick) {
    // "admin", "ADMIN" and "Admín" are one nick to the login: the store
    // keeps them under one nick key.
    const C_Users::LoginFailures stored =
        nick.trimmed().isEmpty() ? C_Users::LoginFailures() : C_Users::Login_Failures(nick);
    m_nickDelay = delayFor(stored.count, WaitFromFailureOfNick);
    m_nickNotBefore = stored.last + m_nickDelay;
}

void LoginThrottle::failed(const QString& nick) {
    const qint64 now = m_clock();
    C_Users::Record_Login_Failure(nick, now);
    // The count as stored, other terminals' failures included.
    choose(nick);
    ++m_overall;
    const qint64 delay = std::max(m_nickDelay, delayFor(m_overall, WaitFromFailureOverall));
    if (delay > 0) {
        m_notBefore = now + delay;
        m_delay = delay;
    }
}

void LoginThrottle::succeeded(const QString& nick) {
    C_Users::Forget_Login_Failures(nick);
    m_overall = 0;
    m_notBefore = m_delay = 0;
    m_nickNotBefore = m_nickDelay = 0;
}

qint64 LoginThrottle::left(qint64 notBefore, qint64 delay) const {
    return std::clamp<qint64>(notBefore - m_clock(), 0, delay);
}

qint64 LoginThrottle::remainingMs() const {
    return std::max(left(m_notBefore, m_delay), left(m_nickNotBefore, m_nickDelay));
}
