/*
 * Reads the passphrase tab's word count, capitalisation, number and separator settings, passes
 * them to the engine, and puts the phrase in the result field, or an error text when the engine
 * returns an empty phrase.
 */
#include "VellinorApp.h"

#include "generators/PasswordEngine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>

void VellinorApp::generate_passphrase_ui() {
    auto* words = widget<QSpinBox>("spinBox_num_palabras");
    auto* capitalize = widget<QCheckBox>("checkBox_capitalizar");
    auto* add_number = widget<QCheckBox>("checkBox_incluir_numeros");
    auto* separator = widget<QLineEdit>("lineEdit_separador");
    auto* result = widget<QLineEdit>("lineEdit_frase");
    if (!words || !capitalize || !add_number || !separator || !result)
        return;

    const QString phrase = engine->generate_passphrase(words->value(), capitalize->isChecked(),
                                                       add_number->isChecked(), separator->text());
    // An empty phrase from the engine is shown as the missing-dictionary error.
    result->setText(phrase.isEmpty()
                        ? QCoreApplication::translate("VellinorApp", "Error: Sin diccionario")
                        : phrase);
}
