#pragma once

// A real main window under the offscreen platform, and a way to answer its modal dialogs
// (message boxes, file dialogs, password prompts) from the test.
#include "VellinorApp.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace tabs_test {

// One modal dialog the window opened while a DialogAnswerer was watching.
struct SeenDialog {
    QString className; // "QMessageBox", "QFileDialog", "QInputDialog"
    QString title;
    QString text; // message box text or input dialog label
    int icon = 0; // QMessageBox::Icon for message boxes
};

// Watches for modal dialogs and answers each with the next queued action. A dialog that
// appears with nothing queued is recorded as unexpected and rejected, so a test never hangs.
class DialogAnswerer : public QObject {
public:
    using Action = std::function<void(QWidget*)>;

    DialogAnswerer();
    void expect(Action action) { m_actions.push_back(std::move(action)); }
    bool allAnswered() const { return m_actions.empty(); }

    QList<SeenDialog> seen;
    int unexpected = 0;

    // Ready-made actions.
    static Action acceptMessage();
    static Action enterText(const QString& text);  // QInputDialog: type and accept
    static Action cancel();                        // any dialog: reject
    static Action chooseFile(const QString& path); // QFileDialog: select and accept
    // QFileDialog: returns `path` even where the dialog itself would refuse it (a missing
    // directory), as a name typed into a native dialog could be.
    static Action forceFile(const QString& path);

private:
    void poll();
    QTimer m_timer;
    std::deque<Action> m_actions;
};

// Base fixture: a fresh window in the given language, with its form loaded and shown.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the language and builds a new window in it.
    void openWindow(const QString& lang = QStringLiteral("es"));

    // The form's widget of that class and name; fails the test when there is none.
    template <typename T> T* find(const char* name) {
        T* w = window ? window->widget<T>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << "no widget " << name;
        if (!w)
            throw std::runtime_error(std::string("missing widget ") + name);
        return w;
    }

    void click(const char* buttonName);
    // Makes the tab page of that name current, as a click on its tab would.
    void showPage(const char* pageName);
    // Types into a line edit key by key, as a user would.
    void type(const char* lineEditName, const QString& text);

    std::unique_ptr<VellinorApp> window;
    std::unique_ptr<DialogAnswerer> dialogs;
};

// Processes events until `done` holds or `timeoutMs` passes; returns whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 15000);

QString tr(const char* source);

// Names parameterised cases after their `name` field.
struct CaseName {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& param) const {
        return param.param.name;
    }
};

} // namespace tabs_test
