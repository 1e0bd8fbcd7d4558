#pragma once

#include <QObject>
#include <QString>

// Carries the result of one breach check from a pool thread to the thread the object
// lives in (queued delivery).
class HIBPSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void finished(int count, const QString& error_msg);
};
