// The vault page through its real dialogs: export, browse, import, the failure paths and
// the wipe on leaving the page.
#include "TabsTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace tabs_test;
using D = tabs_test::DialogAnswerer;

namespace {

// The secret mixes quotes, non-ASCII letters and a newline, so the round trip checks both text
// encoding and multiline content.
const QString kSecret = QStringLiteral("{\"api\": \"sk-ñandú-42\"}\nsegunda línea");
const QString kMaster = QStringLiteral("correct horse battery staple");

// SetUp opens the vault page, because leaving that page wipes its fields, as the last test shows.
class VaultTab : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        showPage("tab_vault");
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Exports `text` with the given KDF item into `target` through the dialogs.
    void exportTo(const QString& target, const QString& text, int kdfIndex) {
        // Going by the tests, index 0 exports with argon2id and index 1 with pbkdf2-sha256.
        find<QComboBox>("comboBox_vault_kdf")->setCurrentIndex(kdfIndex);
        find<QTextEdit>("textEdit_export_data")->setPlainText(text);
        // The password prompt opens before the save dialog, and the actions are queued to match.
        dialogs->expect(D::enterText(kMaster));
        dialogs->expect(D::chooseFile(target));
        click("btn_export_vault");
    }
    void browseTo(const QString& file) {
        dialogs->expect(D::chooseFile(file));
        click("btn_browse_vault");
    }
    QString status() { return find<QLabel>("label_vault_estado")->text(); }
    QString statusStyle() { return find<QLabel>("label_vault_estado")->styleSheet(); }
    QString imported() { return find<QTextEdit>("textEdit_import_data")->toPlainText(); }
    // A file that does not parse as a JSON object gives an empty object, so the key checks that
    // follow fail instead of crashing.
    static QJsonObject readDocument(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    QTemporaryDir m_dir;
};

TEST_F(VaultTab, ExportThenImportGivesTheTextBack) {
    const QString file = path("secrets.vnv");
    exportTo(file, kSecret, 1);
    ASSERT_TRUE(dialogs->allAnswered());
    EXPECT_EQ(dialogs->seen.size(), 2);
    EXPECT_EQ(dialogs->seen[0].title, "Cifrar Bóveda");
    EXPECT_EQ(dialogs->seen[0].text, "Ingresa la contraseña maestra:");
    EXPECT_EQ(dialogs->seen[1].title, "Guardar Bóveda");
    EXPECT_EQ(readDocument(file).value("kdf").toString(), "pbkdf2-sha256");
    EXPECT_EQ(status(), "✅ Bóveda exportada exitosamente.");
    EXPECT_EQ(statusStyle(), "color: #2ecc71;");

    // Browsing only fills the path field; nothing is decrypted until the import button is pressed.
    browseTo(file);
    EXPECT_EQ(find<QLineEdit>("lineEdit_import_path")->text(), file);
    EXPECT_EQ(dialogs->seen.last().title, "Abrir Bóveda");

    dialogs->expect(D::enterText(kMaster));
    click("btn_import_vault");
    EXPECT_EQ(dialogs->seen.last().title, "Descifrar Bóveda");
    EXPECT_EQ(imported(), kSecret);
    EXPECT_EQ(status(), "✅ Bóveda descifrada exitosamente.");
    EXPECT_EQ(statusStyle(), "color: #2ecc71;");
}

TEST_F(VaultTab, Argon2ExportReplacesAnExistingFile) {
    const QString file = path("old.json");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new document. If the file were not truncated, its
        // tail would remain and the JSON would not parse.
        old.write("a much longer earlier content that must not survive in any part of the file");
    }
    // The file dialog asks before replacing a file: confirmed.
    find<QComboBox>("comboBox_vault_kdf")->setCurrentIndex(0);
    find<QTextEdit>("textEdit_export_data")->setPlainText("x");
    dialogs->expect(D::enterText(kMaster));
    dialogs->expect(D::chooseFile(file));
    // This third action answers QFileDialog's question before it replaces an existing file. An
    // ASSERT inside the lambda returns only from the lambda.
    dialogs->expect([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QAbstractButton* yes = box ? box->button(QMessageBox::Yes) : nullptr;
        ASSERT_NE(yes, nullptr) << "expected the question whether to replace the file";
        yes->click();
    });
    click("btn_export_vault");
    ASSERT_TRUE(dialogs->allAnswered());

    const QJsonObject doc = readDocument(file);
    EXPECT_EQ(doc.value("kdf").toString(), "argon2id");
    // Nothing of the earlier content is left: the file parses as one complete document.
    for (const char* key : {"kdf_params", "salt", "nonce", "ciphertext"})
        EXPECT_TRUE(doc.contains(key)) << key;
}

TEST_F(VaultTab, WrongPasswordLeavesTheImportFieldAndTurnsTheStatusRed) {
    const QString file = path("v.vnv");
    exportTo(file, kSecret, 1);
    find<QLineEdit>("lineEdit_import_path")->setText(file);
    dialogs->expect(D::enterText(kMaster));
    click("btn_import_vault");
    ASSERT_EQ(imported(), kSecret);

    // The count is captured before the attempt, so the next assertion counts only this attempt's
    // prompt and error box.
    const qsizetype before = dialogs->seen.size();
    dialogs->expect(D::enterText("wrong"));
    dialogs->expect(D::acceptMessage());
    click("btn_import_vault");
    ASSERT_EQ(dialogs->seen.size(), before + 2);
    const SeenDialog& box = dialogs->seen.last();
    EXPECT_EQ(box.title, "Acceso Denegado");
    EXPECT_EQ(box.text, "Contraseña maestra incorrecta o archivo dañado.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(status(), "❌ Fallo de descifrado.");
    EXPECT_EQ(statusStyle(), "color: #e74c3c;");
    // After a failed decryption, the import field still holds the text from the earlier success.
    EXPECT_EQ(imported(), kSecret);
}

// One import failure case. name labels the case through CaseName and operator<<. makePath builds
// the input inside the test's directory, and asksPassword tells whether the password prompt opens
// before the failure.
struct ImportFailure {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const ImportFailure& c) {
        return os << c.name;
    }
    std::function<QString(const QTemporaryDir&)> makePath;
    bool asksPassword;
    const char* title;
    const char* textPrefix;
};

class VaultImportFailure : public VaultTab, public ::testing::WithParamInterface<ImportFailure> {};

// No case may change the status label. It is expected to stay empty.
TEST_P(VaultImportFailure, ShowsItsMessage) {
    const ImportFailure& c = GetParam();
    find<QLineEdit>("lineEdit_import_path")->setText(c.makePath(m_dir));
    if (c.asksPassword)
        dialogs->expect(D::enterText(kMaster));
    dialogs->expect(D::acceptMessage());
    click("btn_import_vault");
    ASSERT_TRUE(dialogs->allAnswered());
    const SeenDialog& box = dialogs->seen.last();
    EXPECT_EQ(box.title, c.title);
    EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(c.textPrefix))) << box.text.toStdString();
    EXPECT_EQ(status(), "");
}

// An empty path and a missing file fail before the password prompt. A directory and a file that is
// not UTF-8 fail after it, with an I/O error.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaultImportFailure,
    ::testing::Values(ImportFailure{"NoPathChosen", [](const QTemporaryDir&) { return QString(); },
                                    false, "Error", "Archivo no encontrado."},
                      ImportFailure{"MissingFile",
                                    [](const QTemporaryDir& d) { return d.filePath("gone.vnv"); },
                                    false, "Error", "Archivo no encontrado."},
                      ImportFailure{"Directory", [](const QTemporaryDir& d) { return d.path(); },
                                    true, "Error", "Fallo de E/S: "},
                      ImportFailure{"NotUtf8",
                                    [](const QTemporaryDir& d) {
                                        // The file is written with a byte that is not valid UTF-8,
                                        // then its path is returned whether or not the write
                                        // worked.
                                        QFile f(d.filePath("latin1.vnv"));
                                        if (f.open(QIODevice::WriteOnly))
                                            f.write("{\"kdf\": \"caf\xe9\"}");
                                        return f.fileName();
                                    },
                                    true, "Error", "Fallo de E/S: "}),
    CaseName());

// Five dialogs in all: the error box, the cancelled prompt, the prompt left empty, then a prompt
// plus a cancelled save dialog (1 + 1 + 1 + 2 = 5).
TEST_F(VaultTab, ExportStopsQuietlyOrWarnsBeforeWriting) {
    // Nothing to export.
    dialogs->expect(D::acceptMessage());
    click("btn_export_vault");
    ASSERT_EQ(dialogs->seen.size(), 1);
    EXPECT_EQ(dialogs->seen[0].title, "Error");
    EXPECT_EQ(dialogs->seen[0].text, "No hay datos para exportar.");

    // Password prompt cancelled, then left empty, then the save dialog cancelled: no
    // file, no message.
    find<QTextEdit>("textEdit_export_data")->setPlainText(kSecret);
    find<QComboBox>("comboBox_vault_kdf")->setCurrentIndex(1);
    dialogs->expect(D::cancel());
    click("btn_export_vault");
    // An empty password ends the export silently: no file dialog opens and no message is shown.
    dialogs->expect(D::enterText(""));
    click("btn_export_vault");
    dialogs->expect(D::enterText(kMaster));
    dialogs->expect(D::cancel());
    click("btn_export_vault");
    ASSERT_TRUE(dialogs->allAnswered());
    EXPECT_EQ(dialogs->seen.size(), 5);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    EXPECT_EQ(status(), "");
}

TEST_F(VaultTab, AFailedWriteReportsTheErrorAndKeepsTheStatus) {
    exportTo(path("first.vnv"), kSecret, 1);
    ASSERT_EQ(status(), "✅ Bóveda exportada exitosamente.");
    // The status is set to a marker text by hand, so the test can tell it was left untouched by
    // the failure.
    find<QLabel>("label_vault_estado")->setText("previous");

    const QString target = path("no-such-dir/v.vnv");
    find<QTextEdit>("textEdit_export_data")->setPlainText(kSecret);
    dialogs->expect(D::enterText(kMaster));
    // The path points into a directory that does not exist, so the failure comes from the write
    // itself, after both dialogs.
    dialogs->expect(D::forceFile(target));
    dialogs->expect(D::acceptMessage());
    click("btn_export_vault");
    ASSERT_TRUE(dialogs->allAnswered());
    const SeenDialog& box = dialogs->seen.last();
    EXPECT_EQ(box.title, "Error Crítico");
    EXPECT_TRUE(box.text.startsWith("Fallo al exportar: ")) << box.text.toStdString();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(status(), "previous");
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(VaultTab, LeavingThePageWipesTheTextsButKeepsThePath) {
    const QString file = path("v.vnv");
    exportTo(file, kSecret, 1);
    find<QLineEdit>("lineEdit_import_path")->setText(file);
    dialogs->expect(D::enterText(kMaster));
    click("btn_import_vault");
    find<QTextEdit>("textEdit_export_data")->setPlainText("typed but not exported");
    ASSERT_EQ(imported(), kSecret);

    auto* tabs = find<QTabWidget>("tabWidget");
    // Switching to the first tab leaves the vault page. The import and export texts and the status
    // must be emptied, while the path is kept.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(imported(), "");
    EXPECT_EQ(find<QTextEdit>("textEdit_export_data")->toPlainText(), "");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(find<QLineEdit>("lineEdit_import_path")->text(), file);
    // The wipe also leaves nothing to undo back.
    find<QTextEdit>("textEdit_import_data")->undo();
    EXPECT_FALSE(imported().contains("ñandú"));

    // Returning to the page does not restore the wiped text.
    tabs->setCurrentWidget(find<QWidget>("tab_vault"));
    EXPECT_EQ(imported(), "");
}

} // namespace
