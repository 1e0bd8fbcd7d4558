/*
 * Generates an API token whose kind is the combo box's selected index and whose length comes from
 * the spin box, and writes the engine's result straight into the output field.
 */
#include "VellinorApp.h"

#include "generators/PasswordEngine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

void VellinorApp::generate_token_ui() {
    auto* kind = widget<QComboBox>("comboBox_token_tipo");
    auto* length = widget<QSpinBox>("spinBox_token_length");
    auto* result = widget<QLineEdit>("lineEdit_token_resultado");
    if (!kind || !length || !result)
        return;
    result->setText(engine->generate_api_token(kind->currentIndex(), length->value()));
}
