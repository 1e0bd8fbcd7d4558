/*
 * Applies compliance presets to the password tab. Item 0 of the compliance combo restores the
 * default settings and unlocks the eight controls; any other item looks up the preset by its
 * displayed name, copies its rules into the controls, locks them and shows a badge naming the
 * policy. enable_manual_mode returns to item 0 through the combo, so the unlocking always runs
 * through the same handler.
 */
#include "VellinorApp.h"

#include "presets/ComplianceManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSpinBox>
#include <array>

namespace {

// The eight password controls the panel locks, in order.
constexpr std::array<const char*, 8> kControls = {
    "spinBox_longitud",       "checkBox_mayusculas",     "checkBox_minusculas",
    "checkBox_numeros",       "checkBox_simbolos",       "spinBox_min_numeros",
    "spinBox_min_especiales", "checkBox_evitar_ambiguos"};

} // namespace

void VellinorApp::apply_compliance_preset(int index) {
    auto* combo = widget<QComboBox>("comboBox_compliance");
    auto* length = widget<QSpinBox>("spinBox_longitud");
    auto* upper = widget<QCheckBox>("checkBox_mayusculas");
    auto* lower = widget<QCheckBox>("checkBox_minusculas");
    auto* nums = widget<QCheckBox>("checkBox_numeros");
    auto* syms = widget<QCheckBox>("checkBox_simbolos");
    auto* avoid = widget<QCheckBox>("checkBox_evitar_ambiguos");
    auto* min_nums = widget<QSpinBox>("spinBox_min_numeros");
    auto* min_specs = widget<QSpinBox>("spinBox_min_especiales");
    auto* badge = widget<QLabel>("label_compliance_badge");
    // Nothing happens unless every control and the badge exist in the loaded form.
    if (!combo || !length || !upper || !lower || !nums || !syms || !avoid || !min_nums ||
        !min_specs || !badge)
        return;

    const auto set_controls_enabled = [this](bool enabled) {
        for (const char* name : kControls) {
            if (auto* control = widget<QWidget>(QString::fromLatin1(name)))
                control->setEnabled(enabled);
        }
    };

    // Defaults: length 14, all four character classes on, ambiguous characters allowed, at least
    // one digit and one special character.
    if (index == 0) {
        set_controls_enabled(true);
        length->blockSignals(true);
        length->setValue(14);
        upper->setChecked(true);
        lower->setChecked(true);
        nums->setChecked(true);
        syms->setChecked(true);
        avoid->setChecked(false);
        min_nums->setValue(1);
        min_specs->setValue(1);
        length->blockSignals(false);
        badge->hide();
        // The length changed with its signals blocked, so the strength is recomputed here
        // explicitly; the same holds after a preset.
        update_password_strength();
        return;
    }

    const QString preset_name = combo->currentText();
    // A name with no rules leaves the controls and the badge as they were.
    const std::optional<PresetRules> rules = ComplianceManager::get_preset_rules(preset_name);
    if (!rules)
        return;

    // Only the length has its signals blocked: the boxes and minimums that change run
    // their own handlers, so a minimum raises the length when the two no longer fit.
    length->blockSignals(true);
    length->setValue(rules->length);
    upper->setChecked(rules->upper);
    lower->setChecked(rules->lower);
    nums->setChecked(rules->nums);
    syms->setChecked(rules->syms);
    min_nums->setValue(rules->min_n);
    min_specs->setValue(rules->min_s);
    length->blockSignals(false);

    // Locked only after the values are in; they stay locked until item 0 is chosen again.
    set_controls_enabled(false);
    badge->setText(QCoreApplication::translate("VellinorApp", "Bloqueado por Política:") +
                   QLatin1Char(' ') + preset_name);
    badge->show();
    update_password_strength();
}

void VellinorApp::enable_manual_mode() {
    if (auto* combo = widget<QComboBox>("comboBox_compliance"))
        combo->setCurrentIndex(0);
}
