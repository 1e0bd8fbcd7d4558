/*
 * Answers modal dialogs during widget tests and supplies the base fixture that builds the main
 * window. A DialogAnswerer polls every 10 ms for the active modal widget and records each one
 * once. It then hands the dialog to the next action in its queue, or rejects it and counts it as
 * unexpected when the queue is empty. The factory functions build the usual actions: accept a box,
 * type a password, cancel, or pick a file. WindowTest creates the answerer before the window, and
 * in TearDown it destroys the window before it checks the answerer's counters. waitUntil spins the
 * event loop for code that finishes asynchronously, and tr looks texts up in the window's
 * translation context.
 */
#include "TabsTestSupport.h"

#include "TestSupport.h"
#include "settings/SettingsManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tabs_test {

// The timer starts at once. It fires in any event loop of this thread, including the nested loop a
// modal dialog's exec() runs, which is how a test answers dialogs that block the call that opened
// them.
DialogAnswerer::DialogAnswerer() {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
}

void DialogAnswerer::poll() {
    // Only a shown modal counts. The dynamic property marks it so the polls that run while it
    // stays open record and answer it exactly once.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("tabs_test_answered").toBool())
        return;
    modal->setProperty("tabs_test_answered", true);

    SeenDialog seenDialog;
    seenDialog.title = modal->windowTitle();
    // The class is recorded by qobject_cast, so a subclass of QMessageBox is still reported as
    // "QMessageBox".
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seenDialog.className = QStringLiteral("QMessageBox");
        seenDialog.text = box->text();
        seenDialog.icon = box->icon();
    } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        seenDialog.className = QStringLiteral("QInputDialog");
        seenDialog.text = input->labelText();
    } else if (qobject_cast<QFileDialog*>(modal)) {
        seenDialog.className = QStringLiteral("QFileDialog");
    } else {
        seenDialog.className = QString::fromLatin1(modal->metaObject()->className());
    }
    seen.append(seenDialog);

    // Rejecting through a queued call ends the dialog's exec() without waiting for the test.
    // TearDown then fails the test on the nonzero counter.
    if (m_actions.empty()) {
        ++unexpected;
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return;
    }
    // Actions are consumed first in, first out, so a test must queue them in the order its dialogs
    // will open.
    Action action = std::move(m_actions.front());
    m_actions.pop_front();
    // The QPointer skips the action if the dialog was deleted first. Using modal as the context
    // object also drops the single shot when the dialog is destroyed.
    QPointer<QWidget> target(modal);
    // Answered from the dialog's own event loop, after the poll returns.
    QTimer::singleShot(0, modal, [target, action] {
        if (target)
            action(target);
    });
}

// The OK button is clicked when the box has one, so the box returns Ok as it would for a user. Any
// other dialog falls back to its accept slot.
DialogAnswerer::Action DialogAnswerer::acceptMessage() {
    return [](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
                return;
            }
        }
        QMetaObject::invokeMethod(w, "accept");
    };
}

// The password echo mode is also checked, so a prompt that shows the text in clear fails the test.
// A wrong dialog type is rejected so that its loop still ends.
DialogAnswerer::Action DialogAnswerer::enterText(const QString& text) {
    return [text](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        EXPECT_NE(input, nullptr) << "expected a text input dialog";
        if (!input) {
            QMetaObject::invokeMethod(w, "reject");
            return;
        }
        EXPECT_EQ(input->textEchoMode(), QLineEdit::Password);
        input->setTextValue(text);
        input->accept();
    };
}

DialogAnswerer::Action DialogAnswerer::cancel() {
    return [](QWidget* w) { QMetaObject::invokeMethod(w, "reject"); };
}

// The dialog is accepted through its own accept(), so QFileDialog still runs its checks. One of
// these is the question before replacing an existing file, which a test must answer with a further
// queued action.
DialogAnswerer::Action DialogAnswerer::chooseFile(const QString& path) {
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        EXPECT_NE(dialog, nullptr) << "expected a file dialog";
        if (!dialog) {
            QMetaObject::invokeMethod(w, "reject");
            return;
        }
        const QFileInfo info(path);
        dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
        // The widget-based dialog keeps a proposed name in its name field; type over it.
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(nameEdit, nullptr) << "the file dialog has no name field";
        if (nameEdit)
            nameEdit->setText(info.fileName());
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// The whole path goes into the name field and done(Accepted) is called directly. This skips
// accept()'s checks, so a path inside a missing directory still reaches the caller.
DialogAnswerer::Action DialogAnswerer::forceFile(const QString& path) {
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        auto* nameEdit =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        EXPECT_NE(nameEdit, nullptr) << "expected a file dialog with a name field";
        if (!nameEdit) {
            QMetaObject::invokeMethod(w, "reject");
            return;
        }
        nameEdit->setText(path);
        QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted));
    };
}

// The answerer exists before openWindow, so a dialog raised while the window is being built is
// caught rather than blocking the test.
void WindowTest::SetUp() {
    dialogs = std::make_unique<DialogAnswerer>();
    openWindow();
}

// The window is destroyed before the counters are read. An action still queued at that point means
// a dialog the test expected never opened.
void WindowTest::TearDown() {
    window.reset();
    EXPECT_EQ(dialogs->unexpected, 0) << "a dialog appeared that the test did not expect";
    EXPECT_TRUE(dialogs->allAnswered()) << "an expected dialog never appeared";
    dialogs.reset();
    // Delete the forms released by deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The stored language goes back to "es", so the next test starts in Spanish even if this one
    // called openWindow with another language.
    SettingsManager().set_language(QStringLiteral("es"));
}

void WindowTest::openWindow(const QString& lang) {
    window.reset();
    // The old window's objects queued for deleteLater are flushed before the new language is
    // stored and a new window is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SettingsManager().set_language(lang);
    window = std::make_unique<VellinorApp>();
    ASSERT_TRUE(window->ui) << "the form did not load";
    // The helpers click and type through QTest, so the window must be exposed before any test step
    // runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

// QTest::mouseClick on a disabled button has no effect, and the breach-check test relies on
// exactly that.
void WindowTest::click(const char* buttonName) {
    QPushButton* button = find<QPushButton>(buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::showPage(const char* pageName) {
    find<QTabWidget>("tabWidget")->setCurrentWidget(find<QWidget>(pageName));
}

// Each character is sent as its own key event at the cursor, so the text is appended to what the
// field already holds. For example, "   " then "A" gives "   A".
void WindowTest::type(const char* lineEditName, const QString& text) {
    QLineEdit* edit = find<QLineEdit>(lineEditName);
    QTest::keyClicks(edit, text);
}

// The deadline is checked only after the predicate fails, so a predicate that is already true
// returns true even with a timeout of 0. Each round processes events for up to 20 ms, then sleeps
// 5 ms.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

// The lookup uses whatever translators are installed at call time, so it follows the language of
// the last openWindow. A text with no translation comes back unchanged.
QString tr(const char* source) {
    return QCoreApplication::translate("VellinorApp", source);
}

} // namespace tabs_test
