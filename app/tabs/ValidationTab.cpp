/*
 * Backs the validation tab. analyze_password_strength reruns the local strength rating and fills
 * the time label, bar and message; an empty field resets them to their prompts. The breach check
 * hands the password to a worker on the thread pool, shows a busy bar and disables its button. The
 * worker's finished signal returns through a lambda that drops the result unless the form that
 * asked is still the current one. on_hibp_result then re-enables the button and colours the label
 * by the count, where -1 means an error.
 */
#include "VellinorApp.h"

#include "analyzers/CrackTimeFormat.h"
#include "analyzers/StrengthAnalyzer.h"
#include "hibp/HIBPSignals.h"
#include "hibp/HIBPWorker.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>

namespace {

// Decimal with a comma between each group of three digits, whatever the language.
QString group_thousands(qint64 value) {
    // Example: 1234567 gives "1234567". Commas go in at position 4 and then at position 1, giving
    // "1,234,567". For 999 the first position is 0, which ends the loop, so no comma is added.
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char(','));
    return negative ? QStringLiteral("-") + digits : digits;
}

} // namespace

void VellinorApp::analyze_password_strength() {
    auto* field = widget<QLineEdit>("lineEdit_validar_pass");
    auto* time_label = widget<QLabel>("label_validar_tiempo");
    auto* bar = widget<QProgressBar>("progressBar_validar");
    auto* message = widget<QLabel>("label_validar_mensaje");
    if (!field || !time_label || !bar || !message)
        return;

    const QString pwd = field->text();
    // An empty field never reaches the analyzer; the labels return to their prompts instead.
    if (pwd.isEmpty()) {
        reset_validar_ui();
        return;
    }

    const UnifiedMetrics metrics = StrengthAnalyzer::get_unified_metrics(pwd);
    // msg and warning are used as translation keys, so the analyzer's texts show in the current
    // language. An empty warning skips the lookup and adds nothing.
    QString msg = QCoreApplication::translate("VellinorApp", metrics.msg.toUtf8().constData());
    const QString warning =
        metrics.warning.isEmpty()
            ? QString()
            : QCoreApplication::translate("VellinorApp", metrics.warning.toUtf8().constData());
    const QString time_text = _format_crack_time(metrics.crack_seconds);
    // Example: the message "Weak" with the warning "common word" reads "Weak (common word)".
    if (!warning.isEmpty())
        msg += QStringLiteral(" (") + warning + QStringLiteral(")");

    time_label->setText(QCoreApplication::translate("VellinorApp", "Tiempo estimado:") +
                        QLatin1Char(' ') + time_text);
    bar->setValue(metrics.val);
    bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: ") + metrics.color +
                       QStringLiteral("; }"));
    message->setText(msg);
}

void VellinorApp::reset_validar_ui() {
    if (auto* time_label = widget<QLabel>("label_validar_tiempo"))
        time_label->setText(QCoreApplication::translate("VellinorApp", "Tiempo estimado: -"));
    if (auto* bar = widget<QProgressBar>("progressBar_validar")) {
        bar->setValue(0);
        // An empty style sheet drops the chunk colour set by the last rating.
        bar->setStyleSheet(QString());
    }
    if (auto* message = widget<QLabel>("label_validar_mensaje"))
        message->setText(QCoreApplication::translate("VellinorApp", "Ingresa una contraseña..."));
}

void VellinorApp::toggle_password_visibility(bool checked) {
    if (auto* field = widget<QLineEdit>("lineEdit_validar_pass"))
        field->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

void VellinorApp::check_hibp() {
    auto* field = widget<QLineEdit>("lineEdit_validar_pass");
    auto* button = widget<QPushButton>("btn_hibp_check");
    auto* busy = widget<QProgressBar>("progressBar_hibp");
    auto* result = widget<QLabel>("label_hibp_resultado");
    if (!field || !button || !busy || !result)
        return;

    const QString pwd = field->text();
    if (pwd.isEmpty()) {
        QMessageBox::warning(
            this, QCoreApplication::translate("VellinorApp", "Vacío"),
            QCoreApplication::translate("VellinorApp", "Ingresa una contraseña para validar."));
        return;
    }

    button->setEnabled(false);
    busy->show();
    // With a maximum of 0 and a minimum of 0, the bar shows a busy animation instead of a
    // percentage.
    busy->setMaximum(0);
    result->setText(QCoreApplication::translate("VellinorApp", "Consultando de forma anónima..."));
    result->setStyleSheet(QStringLiteral("color: #fff;"));
    result->show();

    // The worker is not started until the connection below exists, so its finished signal cannot
    // be missed.
    auto* worker = new HIBPWorker(pwd);
    // The result belongs to the form that asked; after a language switch it is dropped
    // instead of landing, hidden, in the fresh form.
    const QPointer<QWidget> form = ui;
    // With `this` as the context, the connection ends when the window is destroyed.
    connect(worker->signalsObject(), &HIBPSignals::finished, this,
            [this, form](int count, const QString& error_msg) {
                if (form && form == ui)
                    on_hibp_result(count, error_msg);
            });
    threadpool->start(worker);
}

void VellinorApp::on_hibp_result(int count, const QString& error_msg) {
    auto* button = widget<QPushButton>("btn_hibp_check");
    auto* busy = widget<QProgressBar>("progressBar_hibp");
    auto* result = widget<QLabel>("label_hibp_resultado");
    if (!button || !busy || !result)
        return;

    busy->hide();
    button->setEnabled(true);

    QString text;
    // -1 is shown as an error with error_msg, 0 as clean, and anything above 0 as the exposure
    // count; for example, 12345 appears as "12,345".
    if (count == -1) {
        text = QCoreApplication::translate("VellinorApp", "⚠️ Error:") + QLatin1Char(' ') +
               error_msg;
        result->setStyleSheet(QStringLiteral("background-color: #333; color: #ffc107;"));
    } else if (count == 0) {
        text = QCoreApplication::translate(
            "VellinorApp",
            "✅ Excelente. Esta contraseña no aparece en brechas de datos conocidas.");
        result->setStyleSheet(QStringLiteral("background-color: #198754; color: #fff;"));
    } else {
        text = QCoreApplication::translate("VellinorApp",
                                           "🚨 PELIGRO: Esta contraseña ha sido expuesta") +
               QLatin1Char(' ') + group_thousands(count) + QLatin1Char(' ') +
               QCoreApplication::translate("VellinorApp", "veces.");
        result->setStyleSheet(QStringLiteral("background-color: #dc3545; color: #fff;"));
    }
    result->setText(text);
}

// A thin member wrapper around the free function format_crack_time.
QString VellinorApp::_format_crack_time(double seconds) const {
    return format_crack_time(seconds);
}
