/*
 * Paths fixed at build time and a blocking process runner. run leaves exitCode at -1 and returns
 * no output when the program fails to start, times out or crashes, so only a normal exit yields
 * its code.
 */
#include "TestSupport.h"

#include "common/ResourcePath.h"

#include <QProcess>

namespace test_support {

void useBuildTreeResources() {
    set_resource_base_dir_for_testing(buildDir());
}

QString buildDir() {
    return QStringLiteral(VELLINOR_BUILD_DIR);
}
QString sourceDir() {
    return QStringLiteral(VELLINOR_SOURCE_DIR);
}
QString systemPython() {
    return QStringLiteral(VELLINOR_SYSTEM_PYTHON);
}

ProcessResult run(const QString& program, const QStringList& args, const QByteArray& input,
                  int timeoutMs) {
    QProcess p;
    p.start(program, args);
    ProcessResult r;
    if (!p.waitForStarted(timeoutMs))
        return r;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace test_support
