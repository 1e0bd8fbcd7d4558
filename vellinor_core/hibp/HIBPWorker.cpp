#include "hibp/HIBPWorker.h"

#include "hibp/HIBPClient.h"
#include "hibp/HIBPSignals.h"

HIBPWorker::HIBPWorker(const QString& password_)
    : password(password_), m_signals(new HIBPSignals) {}

HIBPWorker::~HIBPWorker() {
    // Never run (for example removed from the pool): the signal object still goes away
    // on its own thread.
    if (m_signals)
        m_signals->deleteLater();
    password.fill(QChar(0));
}

void HIBPWorker::run() {
    const auto [count, error] = HIBPClient::check_password(password);
    if (m_signals) {
        Q_EMIT m_signals->finished(count, error);
        // Queued after the result, so receivers still get it.
        m_signals->deleteLater();
        m_signals.clear();
    }
    password.fill(QChar(0));
    password.clear();
}
