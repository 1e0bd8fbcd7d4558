#include "VellinorApp.h"

#include "generators/PasswordEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void VellinorApp::generate_username_ui() {
    auto* kind = widget<QComboBox>("comboBox_tipo_usuario");
    auto* domain = widget<QLineEdit>("lineEdit_usuario_dominio");
    auto* service = widget<QLineEdit>("lineEdit_usuario_servicio");
    auto* use_service = widget<QCheckBox>("checkBox_usuario_servicio");
    auto* result = widget<QLineEdit>("lineEdit_usuario");
    if (!kind || !domain || !service || !use_service || !result)
        return;

    // Texts go as typed (the generator trims them); the tag counts only while the box is
    // checked, even if its disabled field still holds text.
    result->setText(engine->generate_username(kind->currentIndex(), domain->text(), service->text(),
                                              use_service->isChecked()));
}

void VellinorApp::toggle_service_tag_field(bool checked) {
    if (auto* service = widget<QLineEdit>("lineEdit_usuario_servicio"))
        service->setEnabled(checked);
}
