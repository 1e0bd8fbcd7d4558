/*
 * Encrypts the export text box into a vault file and decrypts a chosen vault file into the import
 * text box, asking for the master password each time. Export encrypts before the save dialog
 * opens, then writes the result so the old file is replaced only once the new one is complete.
 * Import reads the file as strict UTF-8 and hands it to the exporter; a missing or empty result
 * counts as a wrong password or a damaged file. I/O and exporter failures arrive as exceptions and
 * become error boxes. Leaving the vault tab overwrites and clears both text boxes and clears the
 * status label.
 */
#include "VellinorApp.h"

#include "crypto_vault/Utf8.h"
#include "crypto_vault/VaultExporter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextEdit>
#include <exception>
#include <stdexcept>

namespace {

// Asks for the master password; empty when the dialog is cancelled or left empty.
QString ask_master_password(QWidget* parent, const QString& title) {
    bool ok = false;
    const QString password = QInputDialog::getText(
        parent, title, QCoreApplication::translate("VellinorApp", "Ingresa la contraseña maestra:"),
        QLineEdit::Password, QString(), &ok);
    // A cancelled dialog and an empty entry both give an empty string, which callers take as a
    // signal to stop.
    return ok ? password : QString();
}

// Replaces the document at `path` only once the whole text is on disk: a failed write
// leaves whatever was there before.
void write_document(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = text.toUtf8();
    // A short write counts as failure, and the pending file is cancelled so the old document
    // stays.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw std::runtime_error(error.toStdString());
    }
    // Only a successful commit replaces the file at path.
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

QString read_document(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // readAll has no error return of its own, so the device error is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    // An empty optional from decodeStrict means the bytes were not accepted as UTF-8. It becomes
    // the same exception type as the I/O errors.
    std::optional<QString> text = Utf8::decodeStrict(bytes);
    if (!text)
        throw std::runtime_error("the file is not valid UTF-8 text");
    return *text;
}

// Overwrites the field's text with as many "0" as it has characters, then empties it.
void wipe(QTextEdit* edit) {
    if (!edit)
        return;
    // Example: a 12-character text is replaced by twelve '0' characters before clear, so the
    // field's last content is a string of zeros.
    const qsizetype length = edit->toPlainText().size();
    if (length > 0)
        edit->setPlainText(QString(length, QLatin1Char('0')));
    edit->clear();
}

void set_status(QLabel* label, const QString& text, const QString& style) {
    if (!label)
        return;
    label->setText(text);
    label->setStyleSheet(style);
}

} // namespace

void VellinorApp::export_vault_ui() {
    auto* data_edit = widget<QTextEdit>("textEdit_export_data");
    auto* kdf = widget<QComboBox>("comboBox_vault_kdf");
    if (!data_edit || !kdf)
        return;

    const QString data = data_edit->toPlainText();
    if (data.isEmpty()) {
        QMessageBox::warning(
            this, QCoreApplication::translate("VellinorApp", "Error"),
            QCoreApplication::translate("VellinorApp", "No hay datos para exportar."));
        return;
    }

    const QString password =
        ask_master_password(this, QCoreApplication::translate("VellinorApp", "Cifrar Bóveda"));
    if (password.isEmpty())
        return;

    try {
        // Index 0 selects Argon2 only when it is available; in every other case use_argon2 is
        // false.
        const bool use_argon2 = kdf->currentIndex() == 0 && HAS_ARGON2;
        // Key derivation runs here, on the GUI thread; the window waits for it.
        const QString encrypted = vault_exporter->export_vault(data, password, use_argon2);

        // The dialog opens only after encryption succeeded; cancelling it discards the encrypted
        // text.
        const QString path = QFileDialog::getSaveFileName(
            this, QCoreApplication::translate("VellinorApp", "Guardar Bóveda"), QString(),
            QStringLiteral("Vellinor Vault (*.vnv);;JSON Files (*.json)"));
        if (path.isEmpty())
            return;

        write_document(path, encrypted);
        // The status is set only after the file is written; a write failure goes to the catch
        // below instead.
        set_status(widget<QLabel>("label_vault_estado"),
                   QCoreApplication::translate("VellinorApp", "✅ Bóveda exportada exitosamente."),
                   QStringLiteral("color: #2ecc71;"));
    } catch (const std::exception& error) {
        QMessageBox::critical(this, QCoreApplication::translate("VellinorApp", "Error Crítico"),
                              QCoreApplication::translate("VellinorApp", "Fallo al exportar:") +
                                  QLatin1Char(' ') + QString::fromUtf8(error.what()));
    }
}

void VellinorApp::browse_vault_file() {
    const QString path = QFileDialog::getOpenFileName(
        this, QCoreApplication::translate("VellinorApp", "Abrir Bóveda"), QString(),
        QStringLiteral("Vellinor Vault (*.vnv *.json);;All Files (*)"));
    if (path.isEmpty())
        return;
    if (auto* path_edit = widget<QLineEdit>("lineEdit_import_path"))
        path_edit->setText(path);
}

void VellinorApp::import_vault_ui() {
    auto* path_edit = widget<QLineEdit>("lineEdit_import_path");
    if (!path_edit)
        return;

    const QString path = path_edit->text();
    // The existence check covers a blank or mistyped path. The file can still fail to open later,
    // and read_document reports that.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        QMessageBox::warning(this, QCoreApplication::translate("VellinorApp", "Error"),
                             QCoreApplication::translate("VellinorApp", "Archivo no encontrado."));
        return;
    }

    const QString password =
        ask_master_password(this, QCoreApplication::translate("VellinorApp", "Descifrar Bóveda"));
    if (password.isEmpty())
        return;

    try {
        const QString enc_data = read_document(path);
        const std::optional<QString> decrypted = vault_exporter->import_vault(enc_data, password);
        // An empty optional and an empty plaintext are both reported as a wrong password or a
        // damaged file.
        if (decrypted && !decrypted->isEmpty()) {
            if (auto* output = widget<QTextEdit>("textEdit_import_data"))
                output->setPlainText(*decrypted);
            set_status(
                widget<QLabel>("label_vault_estado"),
                QCoreApplication::translate("VellinorApp", "✅ Bóveda descifrada exitosamente."),
                QStringLiteral("color: #2ecc71;"));
        } else {
            QMessageBox::critical(
                this, QCoreApplication::translate("VellinorApp", "Acceso Denegado"),
                QCoreApplication::translate("VellinorApp",
                                            "Contraseña maestra incorrecta o archivo dañado."));
            set_status(widget<QLabel>("label_vault_estado"),
                       QCoreApplication::translate("VellinorApp", "❌ Fallo de descifrado."),
                       QStringLiteral("color: #e74c3c;"));
        }
    } catch (const std::exception& error) {
        // Reached on read errors and on any std::exception thrown by import_vault; the status
        // label keeps its last text.
        QMessageBox::critical(this, QCoreApplication::translate("VellinorApp", "Error"),
                              QCoreApplication::translate("VellinorApp", "Fallo de E/S:") +
                                  QLatin1Char(' ') + QString::fromUtf8(error.what()));
    }
}

void VellinorApp::on_tab_changed(int index) {
    auto* tabs = widget<QTabWidget>("tabWidget");
    auto* vault_page = widget<QWidget>("tab_vault");
    if (!tabs)
        return;
    // Switching to the vault page itself keeps the data; switching to any other tab clears it.
    if (tabs->widget(index) == vault_page)
        return;
    wipe(widget<QTextEdit>("textEdit_import_data"));
    wipe(widget<QTextEdit>("textEdit_export_data"));
    // The status is cleared too, so no earlier success message stays behind.
    if (auto* status = widget<QLabel>("label_vault_estado"))
        status->clear();
}
