#pragma once

#include <QPointer>
#include <QRunnable>
#include <QString>

class HIBPSignals;

// Runs one breach check on a thread pool and emits signalsObject()->finished exactly once.
// The signal object is created with the worker, on the creating thread, so receivers on
// that thread get the result queued. After emitting, the worker wipes its password and
// hands the signal object to its own thread for deletion (deleteLater), after the queued
// result. The pool deletes the worker after run (auto-delete).
class HIBPWorker : public QRunnable {
public:
    explicit HIBPWorker(const QString& password);
    ~HIBPWorker() override;

    void run() override;

    // The signal object ("signals" is reserved by Qt, hence the name).
    HIBPSignals* signalsObject() const { return m_signals; }

    QString password;

private:
    QPointer<HIBPSignals> m_signals;
};
