/*
 * Test helpers that redirect what the application reads. IsolatedConfig points XDG_CONFIG_HOME and
 * the QSettings user path at a temporary directory for its lifetime and restores both on
 * destruction. ResourceTree builds a temporary resource directory of links and catalogue copies
 * and makes it the resource base until it is destroyed. runClosingModal records and dismisses the
 * first modal window that appears while an action runs, and settle flushes deferred deletions and
 * pending events.
 */
#include "AppTestSupport.h"

#include "TestSupport.h"
#include "common/ResourcePath.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

namespace app_test {

QString buildDir() {
    return test_support::buildDir();
}
QString sourceDir() {
    return test_support::sourceDir();
}

IsolatedConfig::IsolatedConfig() : m_previous(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    // QSettings keeps the user path it saw first; point it at the new directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
}

IsolatedConfig::~IsolatedConfig() {
    qputenv("XDG_CONFIG_HOME", m_previous);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(m_previous));
}

void IsolatedConfig::storeLanguage(const QString& code) {
    QSettings settings(QStringLiteral("Vellinor"), QStringLiteral("VellinorApp"));
    settings.setValue(QStringLiteral("language"), code);
    // Writing to disk here lets a separately started program read the stored language.
    settings.sync();
}

QString IsolatedConfig::storedLanguage() const {
    QSettings settings(QStringLiteral("Vellinor"), QStringLiteral("VellinorApp"));
    return settings.value(QStringLiteral("language")).toString();
}

ResourceTree::ResourceTree(const QStringList& catalogueCodes) {
    const QDir build(buildDir());
    const QDir root(m_dir.path());
    root.mkpath(QStringLiteral("ui"));
    root.mkpath(QStringLiteral("resources/lang"));
    // Form, dictionaries and rules are links to the build files; only the catalogues are copied.
    QFile::link(build.filePath(QStringLiteral("ui/main.ui")), root.filePath("ui/main.ui"));
    QFile::link(build.filePath(QStringLiteral("resources/dic")), root.filePath("resources/dic"));
    QFile::link(build.filePath(QStringLiteral("resources/compliance_rules.json")),
                root.filePath("resources/compliance_rules.json"));
    for (const QString& code : catalogueCodes) {
        QString source = build.filePath(QStringLiteral("resources/lang/lang_%1.qm").arg(code));
        // A code without its own catalogue gets the English file under its name, so the lookup for
        // that code still finds a file.
        if (!QFile::exists(source))
            source = build.filePath(QStringLiteral("resources/lang/lang_en.qm"));
        QFile::copy(source, root.filePath(QStringLiteral("resources/lang/lang_%1.qm").arg(code)));
    }
    set_resource_base_dir_for_testing(m_dir.path());
}

ResourceTree::~ResourceTree() {
    // Resets the base to the build directory rather than to any earlier value.
    set_resource_base_dir_for_testing(buildDir());
}

ShownBox runClosingModal(const std::function<void()>& action) {
    ShownBox box;
    QTimer poll;
    // The timer fires inside the modal's own event loop, so every 10 ms it sees whether a modal
    // has opened while the action blocks.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&box, &poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        box.shown = true;
        box.title = modal->windowTitle();
        box.className = QString::fromLatin1(modal->metaObject()->className());
        if (auto* message = qobject_cast<QMessageBox*>(modal))
            box.text = message->text();
        // Stopping before the dialog is closed records only the first modal.
        poll.stop();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll.start();
    action();
    poll.stop();
    return box;
}

void settle() {
    // Deferred deletions are sent both before and after processing, since the processed events may
    // schedule new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace app_test
