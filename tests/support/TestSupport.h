#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace test_support {

// Points resource_path at <build>, where the build lays out ui/ and resources/.
void useBuildTreeResources();

QString buildDir();
QString sourceDir();
// Debian's python3, which carries the reference packages used by interop tests.
QString systemPython();

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to completion with optional standard input.
ProcessResult run(const QString& program, const QStringList& args, const QByteArray& input = {},
                  int timeoutMs = 60000);

} // namespace test_support
