/*
 * Builds a TOTP enrolment from the issuer and account fields. The generate button is enabled only
 * while both fields hold non-blank text. Generation makes a fresh secret, turns it into a URI and,
 * when QR support is present, renders that URI as an image. Saving writes whatever image the QR
 * label currently shows, so it needs a successful generation first. Each failure path clears or
 * disables what belonged to an earlier secret.
 */
#include "VellinorApp.h"

#include "AppInfo.h"
#include "QRHelper.h"
#include "generators/TOTPEngine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <exception>
#include <stdexcept>

void VellinorApp::validate_totp_inputs() {
    auto* issuer = widget<QLineEdit>("lineEdit_service_name");
    auto* account = widget<QLineEdit>("lineEdit_account_name");
    auto* button = widget<QPushButton>("btn_generar_totp");
    if (!issuer || !account || !button)
        return;
    // Whitespace-only text counts as empty, matching the trimming generate_totp_ui applies before
    // building the URI.
    button->setEnabled(!issuer->text().trimmed().isEmpty() && !account->text().trimmed().isEmpty());
}

void VellinorApp::generate_totp_ui() {
    auto* issuer_edit = widget<QLineEdit>("lineEdit_service_name");
    auto* account_edit = widget<QLineEdit>("lineEdit_account_name");
    auto* secret_edit = widget<QLineEdit>("lineEdit_totp_secret");
    auto* uri_edit = widget<QLineEdit>("lineEdit_totp_uri");
    auto* qr_label = widget<QLabel>("label_qr_image");
    auto* save_button = widget<QPushButton>("btn_save_qr");
    if (!issuer_edit || !account_edit || !secret_edit || !uri_edit || !qr_label || !save_button)
        return;

    const QString issuer = issuer_edit->text().trimmed();
    const QString account = account_edit->text().trimmed();
    // A new secret is made on every call; nothing from an earlier generation is reused.
    const QString secret = TOTPEngine::generate_secret();
    QString uri;
    // Only std::invalid_argument is caught here; any other exception from build_uri leaves this
    // method.
    try {
        uri = TOTPEngine::build_uri(secret, account, issuer);
    } catch (const std::invalid_argument& error) {
        // An issuer or account the URI cannot carry (too long, control characters): the
        // page says why instead of showing a secret that cannot be enrolled, and drops the
        // results and QR code of an earlier secret.
        secret_edit->clear();
        uri_edit->clear();
        qr_label->clear();
        save_button->setEnabled(false);
        QMessageBox::warning(this, QCoreApplication::translate("VellinorApp", "Error"),
                             QString::fromUtf8(error.what()));
        return;
    }

    // Written only after the URI was built, so the fields never show a secret without its URI.
    secret_edit->setText(secret);
    uri_edit->setText(uri);

    // Without QR support the label shows a text hint and the save button stays off.
    if (HAS_QRCODE) {
        if (const std::optional<QPixmap> pixmap = QRHelper::generate_pixmap(uri)) {
            qr_label->setPixmap(*pixmap);
            save_button->setEnabled(true);
        } else {
            // The code of an earlier secret must not stay next to the new one.
            qr_label->clear();
            save_button->setEnabled(false);
        }
    } else {
        qr_label->setText(QCoreApplication::translate(
            "VellinorApp", "Módulo 'qrcode' no instalado.\nUsa el secreto manual."));
        save_button->setEnabled(false);
    }
}

void VellinorApp::save_qr_ui() {
    auto* qr_label = widget<QLabel>("label_qr_image");
    // A missing label is treated like an empty one; both end in the warning.
    const QPixmap pixmap = qr_label ? qr_label->pixmap() : QPixmap();
    if (pixmap.isNull()) {
        QMessageBox::warning(
            this, QCoreApplication::translate("VellinorApp", "Error"),
            QCoreApplication::translate("VellinorApp", "No hay un código QR para guardar."));
        return;
    }

    const QString path = QFileDialog::getSaveFileName(
        this, QCoreApplication::translate("VellinorApp", "Guardar Código QR"),
        QStringLiteral("totp_qr.png"), QStringLiteral("Images (*.png)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;

    // PNG whatever the name's extension; the file is replaced only once the whole image
    // is written.
    QSaveFile file(path);
    // The image is saved only if open succeeded. Either failure cancels the pending file, so the
    // target stays untouched.
    bool written = file.open(QIODevice::WriteOnly) && pixmap.save(&file, "PNG");
    if (written) {
        // commit is where the written file replaces the target; a failure there is reported like
        // the others.
        written = file.commit();
    } else {
        file.cancelWriting();
    }
    if (!written) {
        qCritical().noquote() << "Fallo al guardar QR: " + path + ": " + file.errorString();
        QMessageBox::critical(
            this, QCoreApplication::translate("VellinorApp", "Error"),
            QCoreApplication::translate("VellinorApp", "No se pudo guardar el código QR.") +
                QLatin1Char(' ') + file.errorString());
        return;
    }
    QMessageBox::information(
        this, QCoreApplication::translate("VellinorApp", "Éxito"),
        QCoreApplication::translate("VellinorApp", "Código QR guardado correctamente."));
}
