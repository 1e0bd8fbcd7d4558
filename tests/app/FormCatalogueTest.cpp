// The form file is the contract between the form and every handler: each object name
// with its class, and the initial states the handlers and the wiring start from.
#include "AppTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QUiLoader>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reads ui/main.ui from the build directory, not the source tree, and builds it with QUiLoader
// without a parent, so the returned unique_ptr owns the whole widget tree. It returns null when
// the file cannot be opened, and also when the loader itself returns null.
std::unique_ptr<QWidget> loadForm() {
    QFile file(QDir(app_test::buildDir()).filePath(QStringLiteral("ui/main.ui")));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    return std::unique_ptr<QWidget>(loader.load(&file, nullptr));
}

// Each test gets a freshly loaded form, so a test that changes a widget cannot affect the next
// one.
class FormCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = loadForm();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test ever calls find
        // on a null form.
        ASSERT_NE(form, nullptr) << "the form file does not load";
    }
    // A recursive lookup by object name and type. It returns null both when the name is absent and
    // when the object has another class, so each caller's null check catches a renamed widget and
    // a changed class alike.
    template <typename T> T* find(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    std::unique_ptr<QWidget> form;
};

// An object name paired with the exact class name that metaObject must report. Both are compared
// as C strings.
struct Named {
    const char* name;
    const char* className;
};

// Every widget and layout of the form with its class.
const Named kCatalogue[] = {
    {"centralwidget", "QWidget"},
    {"verticalLayout_main", "QVBoxLayout"},
    {"tabWidget", "QTabWidget"},
    {"horizontalLayout_footer", "QHBoxLayout"},
    {"label_idioma", "QLabel"},
    {"comboBox_idioma", "QComboBox"},
    // tab_contrasena
    {"tab_contrasena", "QWidget"},
    {"verticalLayout_contrasena", "QVBoxLayout"},
    {"formLayout_contrasena_config", "QFormLayout"},
    {"label_longitud", "QLabel"},
    {"spinBox_longitud", "QSpinBox"},
    {"frame_compliance", "QFrame"},
    {"verticalLayout_compliance", "QVBoxLayout"},
    {"horizontalLayout_compliance_header", "QHBoxLayout"},
    {"label_compliance", "QLabel"},
    {"horizontalLayout_compliance_controls", "QHBoxLayout"},
    {"comboBox_compliance", "QComboBox"},
    {"btn_manual_mode", "QPushButton"},
    {"label_compliance_badge", "QLabel"},
    {"checkBox_mayusculas", "QCheckBox"},
    {"checkBox_minusculas", "QCheckBox"},
    {"checkBox_numeros", "QCheckBox"},
    {"checkBox_simbolos", "QCheckBox"},
    {"checkBox_evitar_ambiguos", "QCheckBox"},
    {"formLayout_contrasena_minimos", "QFormLayout"},
    {"label_min_numeros", "QLabel"},
    {"spinBox_min_numeros", "QSpinBox"},
    {"label_min_especiales", "QLabel"},
    {"spinBox_min_especiales", "QSpinBox"},
    {"progressBar_fortaleza", "QProgressBar"},
    {"btn_generar_contrasena", "QPushButton"},
    {"horizontalLayout_contrasena_resultado", "QHBoxLayout"},
    {"lineEdit_contrasena", "QLineEdit"},
    {"btn_copiar_contrasena", "QPushButton"},
    // tab_frase
    {"tab_frase", "QWidget"},
    {"verticalLayout_frase", "QVBoxLayout"},
    {"formLayout_frase_config", "QFormLayout"},
    {"label_num_palabras", "QLabel"},
    {"spinBox_num_palabras", "QSpinBox"},
    {"label_separador", "QLabel"},
    {"lineEdit_separador", "QLineEdit"},
    {"label_frase_aviso", "QLabel"},
    {"checkBox_capitalizar", "QCheckBox"},
    {"checkBox_incluir_numeros", "QCheckBox"},
    {"btn_generar_frase", "QPushButton"},
    {"horizontalLayout_frase_resultado", "QHBoxLayout"},
    {"lineEdit_frase", "QLineEdit"},
    {"btn_copiar_frase", "QPushButton"},
    // tab_usuario
    {"tab_usuario", "QWidget"},
    {"verticalLayout_usuario", "QVBoxLayout"},
    {"formLayout_usuario", "QFormLayout"},
    {"label_tipo_usuario", "QLabel"},
    {"comboBox_tipo_usuario", "QComboBox"},
    {"label_usuario_dominio", "QLabel"},
    {"lineEdit_usuario_dominio", "QLineEdit"},
    {"label_usuario_tag", "QLabel"},
    {"horizontalLayout_usuario_tag", "QHBoxLayout"},
    {"checkBox_usuario_servicio", "QCheckBox"},
    {"lineEdit_usuario_servicio", "QLineEdit"},
    {"btn_generar_usuario", "QPushButton"},
    {"horizontalLayout_usuario_resultado", "QHBoxLayout"},
    {"lineEdit_usuario", "QLineEdit"},
    {"btn_copiar_usuario", "QPushButton"},
    // tab_validar
    {"tab_validar", "QWidget"},
    {"verticalLayout_validar", "QVBoxLayout"},
    {"label_validar_info", "QLabel"},
    {"formLayout_validar", "QFormLayout"},
    {"label_validar_pass", "QLabel"},
    {"horizontalLayout_validar_input", "QHBoxLayout"},
    {"lineEdit_validar_pass", "QLineEdit"},
    {"btn_validar_ver", "QPushButton"},
    {"frame_hibp", "QFrame"},
    {"verticalLayout_hibp", "QVBoxLayout"},
    {"horizontalLayout_hibp_header", "QHBoxLayout"},
    {"checkBox_hibp", "QCheckBox"},
    {"horizontalLayout_hibp_controls", "QHBoxLayout"},
    {"btn_hibp_check", "QPushButton"},
    {"progressBar_hibp", "QProgressBar"},
    {"label_hibp_resultado", "QLabel"},
    {"label_validar_entropia", "QLabel"},
    {"label_validar_tiempo", "QLabel"},
    {"progressBar_validar", "QProgressBar"},
    {"label_validar_mensaje", "QLabel"},
    // tab_tokens
    {"tab_tokens", "QWidget"},
    {"verticalLayout_tokens", "QVBoxLayout"},
    {"label_tokens_info", "QLabel"},
    {"formLayout_token_tipo", "QFormLayout"},
    {"label_token_tipo", "QLabel"},
    {"comboBox_token_tipo", "QComboBox"},
    {"formLayout_token_length", "QFormLayout"},
    {"label_token_length", "QLabel"},
    {"spinBox_token_length", "QSpinBox"},
    {"btn_generar_token", "QPushButton"},
    {"horizontalLayout_token_result", "QHBoxLayout"},
    {"lineEdit_token_resultado", "QLineEdit"},
    {"btn_copiar_token", "QPushButton"},
    // tab_vault
    {"tab_vault", "QWidget"},
    {"verticalLayout_vault", "QVBoxLayout"},
    {"label_vault_info", "QLabel"},
    {"label_export", "QLabel"},
    {"formLayout_vault_kdf", "QFormLayout"},
    {"label_vault_kdf", "QLabel"},
    {"comboBox_vault_kdf", "QComboBox"},
    {"textEdit_export_data", "QTextEdit"},
    {"btn_export_vault", "QPushButton"},
    {"label_import", "QLabel"},
    {"horizontalLayout_import_file", "QHBoxLayout"},
    {"lineEdit_import_path", "QLineEdit"},
    {"btn_browse_vault", "QPushButton"},
    {"btn_import_vault", "QPushButton"},
    {"label_imported_data", "QLabel"},
    {"textEdit_import_data", "QTextEdit"},
    {"label_vault_estado", "QLabel"},
    // tab_totp
    {"tab_totp", "QWidget"},
    {"verticalLayout_totp", "QVBoxLayout"},
    {"label_totp_info", "QLabel"},
    {"label_totp_name", "QLabel"},
    {"formLayout_totp", "QFormLayout"},
    {"label_service_name", "QLabel"},
    {"lineEdit_service_name", "QLineEdit"},
    {"label_account_name", "QLabel"},
    {"lineEdit_account_name", "QLineEdit"},
    {"btn_generar_totp", "QPushButton"},
    {"label_totp_secret", "QLabel"},
    {"horizontalLayout_totp_secret", "QHBoxLayout"},
    {"lineEdit_totp_secret", "QLineEdit"},
    {"btn_copiar_totp", "QPushButton"},
    {"label_totp_uri", "QLabel"},
    {"horizontalLayout_totp_uri", "QHBoxLayout"},
    {"lineEdit_totp_uri", "QLineEdit"},
    {"btn_copiar_uri", "QPushButton"},
    {"label_totp_qr", "QLabel"},
    {"label_qr_image", "QLabel"},
    {"btn_save_qr", "QPushButton"},
};

// Checks the root first. Then each catalogued name must occur exactly once among all descendants,
// and its most derived class must match exactly. findChildren over QObject also reaches layouts,
// and the exact class comparison rejects a subclass. Objects that are not in the catalogue are not
// checked, so extra ones pass.
TEST_F(FormCatalogueTest, EveryObjectNameHasItsClass) {
    EXPECT_STREQ(form->metaObject()->className(), "QMainWindow");
    EXPECT_EQ(form->objectName(), QStringLiteral("MainWindow"));
    for (const Named& entry : kCatalogue) {
        const QList<QObject*> found = form->findChildren<QObject*>(QString::fromLatin1(entry.name));
        // ASSERT rather than EXPECT, because with no match found.first() on the next line would be
        // invalid. The test therefore stops at the first missing or duplicated name.
        ASSERT_EQ(found.size(), 1) << entry.name << " must exist exactly once";
        EXPECT_STREQ(found.first()->metaObject()->className(), entry.className) << entry.name;
    }
}

// The fixed starting geometry, the minimum size, the title and the icon of the loaded root. A null
// icon means the resource bundle registered at startup lacks the image.
TEST_F(FormCatalogueTest, RootGeometryTitleIconAndStyleSheet) {
    EXPECT_EQ(form->geometry(), QRect(0, 0, 680, 650));
    EXPECT_EQ(form->minimumSize(), QSize(650, 650));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vellinor"));
    EXPECT_FALSE(form->windowIcon().isNull()) << "the icon of the resource bundle is missing";

    // The style sheet is handled as one rule per line. Empty lines are dropped, so the count of 12
    // is a count of non-empty lines. Only the first rule, the eighth (index 7) and the last are
    // compared word for word.
    const QStringList rules = form->styleSheet().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rules.size(), 12);
    EXPECT_EQ(
        rules.first(),
        QStringLiteral("QMainWindow, QWidget { background-color: #2b2b2b; color: #f0f0f0; }"));
    EXPECT_EQ(rules[7], QStringLiteral("QTabBar::tab { background: #353535; color: #bbb; padding: "
                                       "8px 12px; margin-right: 2px; border-top-left-radius: 4px; "
                                       "border-top-right-radius: 4px; }"));
    EXPECT_EQ(
        rules.last(),
        QStringLiteral("QProgressBar::chunk { background-color: #0d6efd; border-radius: 3px; }"));
}

// The page order of the tab widget, each page's object name and its Spanish title as written in
// the form.
TEST_F(FormCatalogueTest, TabsInOrderWithTheirTitles) {
    auto* tabs = find<QTabWidget>("tabWidget");
    ASSERT_NE(tabs, nullptr);
    const QList<QPair<QString, QString>> expected = {
        {"tab_contrasena", "🔑 Contraseña"},    {"tab_frase", "🔏 Frase de Contraseña"},
        {"tab_usuario", "👤 Usuario"},          {"tab_validar", "🛡️ Validar"},
        {"tab_tokens", "🔐 Tokens API & Nube"}, {"tab_vault", "🔐 Bóveda Cifrada"},
        {"tab_totp", "📱 Generador TOTP"},
    };
    // The count is asserted first so that expected[i] stays in range inside the loop. A current
    // index of 0 means the form opens on the first page.
    ASSERT_EQ(tabs->count(), expected.size());
    EXPECT_EQ(tabs->currentIndex(), 0);
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), expected[i].first);
        EXPECT_EQ(tabs->tabText(i), expected[i].second);
    }
}

// The range and starting value expected of one spin box.
struct SpinCase {
    const char* name;
    int minimum, maximum, value;
};

// For example, spinBox_longitud must allow 5 to 128 and start at 14. WindowTest relies on that 14
// when it checks that a language switch resets the form's values.
TEST_F(FormCatalogueTest, SpinBoxRangesAndDefaults) {
    const SpinCase cases[] = {{"spinBox_longitud", 5, 128, 14},
                              {"spinBox_min_numeros", 0, 20, 1},
                              {"spinBox_min_especiales", 0, 20, 1},
                              {"spinBox_num_palabras", 3, 20, 6},
                              {"spinBox_token_length", 16, 128, 32}};
    for (const SpinCase& c : cases) {
        auto* spin = find<QSpinBox>(c.name);
        ASSERT_NE(spin, nullptr) << c.name;
        EXPECT_EQ(spin->minimum(), c.minimum) << c.name;
        EXPECT_EQ(spin->maximum(), c.maximum) << c.name;
        EXPECT_EQ(spin->value(), c.value) << c.name;
    }
}

// The check states as loaded: the four character-class boxes start checked, and every other option
// box starts unchecked.
TEST_F(FormCatalogueTest, CheckBoxDefaults) {
    const QPair<const char*, bool> cases[] = {
        {"checkBox_mayusculas", true},
        {"checkBox_minusculas", true},
        {"checkBox_numeros", true},
        {"checkBox_simbolos", true},
        {"checkBox_evitar_ambiguos", false},
        {"checkBox_capitalizar", false},
        {"checkBox_incluir_numeros", false},
        {"checkBox_usuario_servicio", false},
        {"checkBox_hibp", false},
    };
    for (const auto& [name, checked] : cases) {
        auto* box = find<QCheckBox>(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->isChecked(), checked) << name;
    }
}

// Items are compared as complete ordered lists. comboBox_idioma must load empty, since the running
// window fills it; WindowTest expects language codes as data there.
TEST_F(FormCatalogueTest, ComboItemsInOrder) {
    const QPair<const char*, QStringList> cases[] = {
        {"comboBox_compliance",
         {"── Modo manual ──", "Active Directory", "AWS IAM", "PCI-DSS", "NIST 800-63B"}},
        {"comboBox_tipo_usuario", {"Palabra aleatoria", "Correo electrónico", "Alias"}},
        {"comboBox_token_tipo",
         {"URL-safe Token (secrets.token_urlsafe)", "Hexadecimal Token (secrets.token_hex)",
          "UUID v4 (uuid.uuid4)", "Bearer Token (prefijo + token_urlsafe)"}},
        {"comboBox_vault_kdf", {"Argon2id (recomendado)", "PBKDF2-SHA256 (fallback stdlib)"}},
        {"comboBox_idioma", {}},
    };
    for (const auto& [name, items] : cases) {
        auto* combo = find<QComboBox>(name);
        ASSERT_NE(combo, nullptr) << name;
        QStringList actual;
        for (int i = 0; i < combo->count(); ++i) {
            actual << combo->itemText(i);
            // Every item must carry no user data, so any data that WindowTest finds on a combo was
            // attached by the window's code, not by the form.
            EXPECT_FALSE(combo->itemData(i).isValid()) << name << " item " << i;
        }
        EXPECT_EQ(actual, items) << name;
    }
}

// isHidden reports an explicit hide even though the form is never shown. isVisible would be false
// for every widget of an unshown form and would prove nothing.
TEST_F(FormCatalogueTest, HiddenAndDisabledWidgets) {
    // Hidden inside their pages until a handler shows them.
    for (const char* name :
         {"label_compliance_badge", "progressBar_hibp", "label_hibp_resultado"}) {
        auto* w = find<QWidget>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isHidden()) << name;
    }
    auto* servicio = find<QLineEdit>("lineEdit_usuario_servicio");
    auto* save_qr = find<QPushButton>("btn_save_qr");
    auto* totp = find<QPushButton>("btn_generar_totp");
    // All three pointers are checked before any of them is dereferenced.
    ASSERT_TRUE(servicio && save_qr && totp);
    EXPECT_FALSE(servicio->isEnabled());
    EXPECT_FALSE(save_qr->isEnabled());
    // The form leaves btn_generar_totp enabled, while WindowTest expects it disabled once the
    // window has started. The disabling must therefore stay in the window's code.
    EXPECT_TRUE(totp->isEnabled()) << "the form enables it; the wiring disables it";
}

// Every result row: a read-only field in the Consolas family at 11 points, or 10 for the URI
// field, and a 📋 button at most 40 wide. Only the password row's button has a tooltip; every other
// tooltip must be empty.
TEST_F(FormCatalogueTest, ResultFieldsAndCopyButtons) {
    const QPair<const char*, const char*> rows[] = {
        {"lineEdit_contrasena", "btn_copiar_contrasena"},
        {"lineEdit_frase", "btn_copiar_frase"},
        {"lineEdit_usuario", "btn_copiar_usuario"},
        {"lineEdit_token_resultado", "btn_copiar_token"},
        {"lineEdit_totp_secret", "btn_copiar_totp"},
        {"lineEdit_totp_uri", "btn_copiar_uri"},
    };
    for (const auto& [field_name, button_name] : rows) {
        auto* field = find<QLineEdit>(field_name);
        auto* button = find<QPushButton>(button_name);
        ASSERT_TRUE(field && button) << field_name;
        EXPECT_TRUE(field->isReadOnly()) << field_name;
        EXPECT_EQ(field->font().family(), QStringLiteral("Consolas")) << field_name;
        // Wrapping the name in QByteArray compares the text. Comparing the two const char*
        // directly would compare addresses.
        const int points = QByteArray(field_name) == "lineEdit_totp_uri" ? 10 : 11;
        EXPECT_EQ(field->font().pointSize(), points) << field_name;
        EXPECT_EQ(button->text(), QStringLiteral("📋")) << button_name;
        EXPECT_EQ(button->maximumWidth(), 40) << button_name;
        // The same text comparison. An empty expected tooltip also makes sure no stray tooltip was
        // added to the other copy buttons.
        const QString tip = QByteArray(button_name) == "btn_copiar_contrasena" ? "Copiar" : "";
        EXPECT_EQ(button->toolTip(), tip) << button_name;
    }
}

// The starting properties of the validation page, the vault page, the separator field and the QR
// label that the handlers depend on.
TEST_F(FormCatalogueTest, ValidationAndVaultFieldStates) {
    auto* pass = find<QLineEdit>("lineEdit_validar_pass");
    auto* ver = find<QPushButton>("btn_validar_ver");
    auto* hibp = find<QProgressBar>("progressBar_hibp");
    auto* fortaleza = find<QProgressBar>("progressBar_fortaleza");
    auto* import_path = find<QLineEdit>("lineEdit_import_path");
    auto* import_data = find<QTextEdit>("textEdit_import_data");
    auto* export_data = find<QTextEdit>("textEdit_export_data");
    auto* separador = find<QLineEdit>("lineEdit_separador");
    auto* qr = find<QLabel>("label_qr_image");
    auto* tiempo = find<QLabel>("label_validar_tiempo");
    ASSERT_TRUE(pass && ver && hibp && fortaleza && import_path && import_data && export_data &&
                separador && qr && tiempo);

    EXPECT_EQ(pass->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(pass->isReadOnly());
    EXPECT_TRUE(ver->isCheckable());
    EXPECT_FALSE(ver->isChecked());
    EXPECT_EQ(hibp->minimum(), 0);
    // A range of 0 to 0 puts QProgressBar into its busy indicator mode. Combined with the hidden
    // text, this bar shows only activity, never a percentage.
    EXPECT_EQ(hibp->maximum(), 0);
    EXPECT_FALSE(hibp->isTextVisible());
    EXPECT_EQ(fortaleza->value(), 0);
    // %p is replaced by the percentage, so a value of 40 would read "Fortaleza: 40%".
    EXPECT_EQ(fortaleza->format(), QStringLiteral("Fortaleza: %p%"));
    EXPECT_TRUE(import_path->isReadOnly());
    EXPECT_TRUE(import_data->isReadOnly());
    // The export area is editable and capped at 120 pixels high. The import path and the import
    // data are output only.
    EXPECT_FALSE(export_data->isReadOnly());
    EXPECT_EQ(export_data->maximumHeight(), 120);
    EXPECT_EQ(separador->text(), QStringLiteral("-"));
    // The separator starts as a single hyphen and accepts at most 5 characters.
    EXPECT_EQ(separador->maxLength(), 5);
    EXPECT_EQ(qr->minimumSize(), QSize(200, 200));
    EXPECT_EQ(qr->text(), QStringLiteral("El código QR aparecerá aquí"));
    EXPECT_EQ(tiempo->text(), QStringLiteral("Tiempo estimado: -"));
}

// The footer's language row: the label's text and placement, and room for the language names in
// the combo.
TEST_F(FormCatalogueTest, FooterLanguageRow) {
    auto* label = find<QLabel>("label_idioma");
    auto* combo = find<QComboBox>("comboBox_idioma");
    ASSERT_TRUE(label && combo);
    EXPECT_EQ(label->text(), QStringLiteral("Idioma:"));
    // Flags are compared as a whole, so an added or removed alignment flag fails too.
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    EXPECT_EQ(label->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(combo->minimumWidth(), 150);
}

} // namespace
