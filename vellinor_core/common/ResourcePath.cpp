/*
 * Resolves files relative to the directory of the running executable, found through Linux's
 * /proc/self/exe, unless a test has set a non-empty override, which then wins on every call.
 */
#include "common/ResourcePath.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_override;

QString executableDir() {
    // /proc/self/exe names the real executable even when argv[0] was replaced.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.canonicalFilePath()).absolutePath();
}
} // namespace

QString resource_base_dir() {
    if (!g_override.isEmpty())
        return g_override;
    // Computed once, on the first call without an override, and reused afterwards.
    static const QString dir = executableDir();
    return dir;
}

QString resource_path(const QString& relative) {
    return QDir(resource_base_dir()).filePath(relative);
}

void set_resource_base_dir_for_testing(const QString& dir) {
    g_override = dir;
}
