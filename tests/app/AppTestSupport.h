#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class VellinorApp;

namespace app_test {

// A fresh, empty per-user configuration directory (settings and local key) for the
// lifetime of the object; the previous one comes back afterwards.
class IsolatedConfig {
public:
    IsolatedConfig();
    ~IsolatedConfig();
    QString path() const { return m_dir.path(); }
    // Writes the stored interface language, as a previous run would have left it.
    void storeLanguage(const QString& code);
    QString storedLanguage() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// A resource directory of its own: the build's form, word lists and presets, and only
// the translation catalogues asked for (codes of the shipped ones; others are copies of
// the English catalogue under another name). resource_path points at it while it lives.
class ResourceTree {
public:
    explicit ResourceTree(const QStringList& catalogueCodes);
    ~ResourceTree();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// What a message box showed before it was closed.
struct ShownBox {
    bool shown = false;
    QString title;
    QString text;
    QString className;
};

// Runs `action`, closing the first modal dialog it opens; returns what that dialog showed.
ShownBox runClosingModal(const std::function<void()>& action);

// Delivers the deferred deletions and other posted events.
void settle();

QString buildDir();
QString sourceDir();

} // namespace app_test

#define REQUIRE_WIDGET(var, Type, window, name)                                                    \
    auto* var = (window).widget<Type>(QStringLiteral(name));                                       \
    ASSERT_NE(var, nullptr) << "no " #Type " named " name
