#include "login_throttle.h"

#include <QDeadlineTimer>
#include <algorithm>

#include "nick_key.h"

LoginThrottle::LoginThrottle(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock) {
        // Monotonic: changing the computer's clock does not end a wait.
        m_clock = [] { return QDeadlineTimer::current().deadline(); };
    }
}

QString LoginThrottle::keyOf(const QString& nick) {
    // "admin", "ADMIN" and "Admín" are one nick to the login.
    return NickKey::of(nick);
}

qint64 LoginThrottle::delayFor(int failures, int waitFrom) {
    if (failures < waitFrom) return 0;
    qint64 delay = FirstDelayMs;
    for (int i = waitFrom; i < failures && delay < LongestDelayMs; ++i) delay *= 2;
    return std::min(delay, LongestDelayMs);
}

void LoginThrottle::failed(const QString& nick) {
    const int forNick = ++m_perNick[keyOf(nick)];
    ++m_overall;
    const qint64 delay =
        std::max(delayFor(forNick, WaitFromFailureOfNick), delayFor(m_overall, WaitFromFailureOverall));
    if (delay > 0) m_notBefore = m_clock() + delay;
}

void LoginThrottle::succeeded(const QString& nick) {
    m_perNick.remove(keyOf(nick));
    m_overall = 0;
    m_notBefore = 0;
}

qint64 LoginThrottle::remainingMs() const {
    return std::max<qint64>(0, m_notBefore - m_clock());
}
