#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the application's log records (warnings and errors) while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& warnings() const;
    const QStringList& errors() const;
    // Every record, warnings and errors, in order.
    const QStringList& all() const;

private:
    QtMessageHandler m_previous;
};
