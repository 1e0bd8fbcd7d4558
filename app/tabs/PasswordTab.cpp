/*
 * Drives the password tab. Generation disables the button, lets the window repaint, reads every
 * option, asks the engine for a password and then refreshes the strength bar. The bar rates the
 * generated text when there is one. Otherwise it previews the entropy the current options would
 * give, so it works before any generation too. A guard object holds the button and enables it
 * again on every exit path, including the early returns and the caught exception. The spin-box
 * check keeps the length at least as large as the minimum digit count plus the minimum symbol
 * count.
 */
#include "VellinorApp.h"

#include "analyzers/StrengthAnalyzer.h"
#include "generators/PasswordEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <exception>

namespace {

// Re-enables the generate button however the generation ends.
class ButtonReenabler {
public:
    explicit ButtonReenabler(QPushButton* button) : m_button(button) {}
    ~ButtonReenabler() {
        if (m_button)
            m_button->setEnabled(true);
    }
    ButtonReenabler(const ButtonReenabler&) = delete;
    ButtonReenabler& operator=(const ButtonReenabler&) = delete;

private:
    // Held through a QPointer, so the destructor skips the button if the form was destroyed during
    // the event processing.
    QPointer<QPushButton> m_button;
};

} // namespace

void VellinorApp::generate_password_ui() {
    auto* button = widget<QPushButton>("btn_generar_contrasena");
    if (!button)
        return;
    button->setEnabled(false);
    // Declared after the button is disabled, so its destructor enables it again on every later
    // return and on the exception path.
    const ButtonReenabler reenable(button);
    // Paints the disabled button before the generation runs; a click on it cannot start a
    // second, nested generation meanwhile.
    QApplication::processEvents();

    // Looked up after the event processing, which may have replaced the form.
    auto* length = widget<QSpinBox>("spinBox_longitud");
    auto* min_nums = widget<QSpinBox>("spinBox_min_numeros");
    auto* min_specs = widget<QSpinBox>("spinBox_min_especiales");
    auto* upper = widget<QCheckBox>("checkBox_mayusculas");
    auto* lower = widget<QCheckBox>("checkBox_minusculas");
    auto* nums = widget<QCheckBox>("checkBox_numeros");
    auto* syms = widget<QCheckBox>("checkBox_simbolos");
    auto* avoid = widget<QCheckBox>("checkBox_evitar_ambiguos");
    auto* result = widget<QLineEdit>("lineEdit_contrasena");
    if (!length || !min_nums || !min_specs || !upper || !lower || !nums || !syms || !avoid ||
        !result)
        return;

    QString password;
    try {
        password = engine->generate_password(
            length->value(), min_nums->value(), min_specs->value(), upper->isChecked(),
            lower->isChecked(), nums->isChecked(), syms->isChecked(), avoid->isChecked());
    } catch (const std::exception& error) {
        // Only a failing random source gets here; the field keeps its previous content.
        qCritical().noquote() << "Fallo al generar contraseña: " + QString::fromUtf8(error.what());
        return;
    }
    // An empty password shows the prompt text instead. update_password_strength recognises that
    // text and falls back to the options preview.
    result->setText(password.isEmpty()
                        ? QCoreApplication::translate("VellinorApp", "Selecciona opciones")
                        : password);
    update_password_strength();
}

void VellinorApp::update_password_strength() {
    auto* result = widget<QLineEdit>("lineEdit_contrasena");
    auto* bar = widget<QProgressBar>("progressBar_fortaleza");
    if (!result || !bar)
        return;

    const QString text = result->text();
    int val = 0;
    QString color;
    QString msg;
    // The prompt is compared in its translated form, through the same call that wrote it, so the
    // check holds in any language.
    if (!text.isEmpty() &&
        text != QCoreApplication::translate("VellinorApp", "Selecciona opciones")) {
        const UnifiedMetrics metrics = StrengthAnalyzer::get_unified_metrics(text);
        val = metrics.val;
        color = metrics.color;
        msg = metrics.msg;
    } else {
        auto* length = widget<QSpinBox>("spinBox_longitud");
        auto* upper = widget<QCheckBox>("checkBox_mayusculas");
        auto* lower = widget<QCheckBox>("checkBox_minusculas");
        auto* nums = widget<QCheckBox>("checkBox_numeros");
        auto* syms = widget<QCheckBox>("checkBox_simbolos");
        if (!length || !upper || !lower || !nums || !syms)
            return;
        const EntropyPreview preview = StrengthAnalyzer::calculate_entropy_preview(
            length->value(), upper->isChecked(), lower->isChecked(), nums->isChecked(),
            syms->isChecked());
        val = preview.val;
        color = preview.color;
        msg = preview.msg;
    }

    // msg is used as a translation key, so the analyzer's text is shown in the current language.
    const QString label = QCoreApplication::translate("VellinorApp", msg.toUtf8().constData());
    bar->setValue(val);
    bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: ") + color +
                       QStringLiteral("; }"));
    // Example: val 72 with the label "Strong" gives the text "Strong (72%)".
    bar->setFormat(label + QStringLiteral(" (") + QString::number(val) + QStringLiteral("%)"));
}

void VellinorApp::validate_spinbox_contrasena() {
    auto* length = widget<QSpinBox>("spinBox_longitud");
    auto* min_nums = widget<QSpinBox>("spinBox_min_numeros");
    auto* min_specs = widget<QSpinBox>("spinBox_min_especiales");
    if (!length || !min_nums || !min_specs)
        return;
    // Example: 4 digits and 6 symbols need 10 characters, so a length of 8 is raised to 10, while
    // a length of 12 is left alone.
    const int req = min_nums->value() + min_specs->value();
    if (req > length->value())
        length->setValue(req);
}
