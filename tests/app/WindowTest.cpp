// The assembled window: wiring results, menus, languages and the clipboard, on the real
// form file under the offscreen platform.
#include "AppTestSupport.h"
#include "VellinorApp.h"
#include "generators/PasswordEngine.h"
#include "presets/ComplianceManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThreadPool>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using app_test::IsolatedConfig;
using app_test::ResourceTree;

namespace {

// The config member is built before each test and destroyed after the test's own window. The
// window therefore reads and writes only its own empty settings.
class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<VellinorApp> open() {
        auto window = std::make_unique<VellinorApp>();
        // settle delivers queued events and deferred deletions, so checks see the state after any
        // posted start-up work.
        app_test::settle();
        return window;
    }

    IsolatedConfig config;
};

// Item texts in combo order.
QStringList comboTexts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// Item data as strings. An item without data contributes an empty string.
QStringList comboData(const QComboBox& combo) {
    QStringList data;
    for (int i = 0; i < combo.count(); ++i)
        data << combo.itemData(i).toString();
    return data;
}

// Looks a menu up by object name among the menu bar's descendants, so the lookup does not depend
// on the translated title.
QMenu* menuNamed(VellinorApp& window, const char* name) {
    return window.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

// A separator is written as "|" so the expected lists also pin where it sits.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// Top-level titles in bar order, in the language currently in force.
QStringList topMenus(VellinorApp& window) {
    QStringList texts;
    for (QAction* action : window.menuBar()->actions())
        texts << action->text();
    return texts;
}

// The start state: the form is the central widget, the Spanish locale applies, the window has its
// own thread pool, and the wiring has disabled buttons the form leaves enabled.
TEST_F(WindowTest, StartsWithTheFormWiredAndShown) {
    auto window = open();
    ASSERT_NE(window->ui, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->centralWidget(), window->ui.data());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vellinor"));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->current_locale.name(), QStringLiteral("es_ES"));
    EXPECT_NE(window->threadpool, QThreadPool::globalInstance());

    REQUIRE_WIDGET(hibp_check, QPushButton, *window, "btn_hibp_check");
    REQUIRE_WIDGET(hibp_box, QCheckBox, *window, "checkBox_hibp");
    REQUIRE_WIDGET(totp, QPushButton, *window, "btn_generar_totp");
    REQUIRE_WIDGET(save_qr, QPushButton, *window, "btn_save_qr");
    REQUIRE_WIDGET(servicio, QLineEdit, *window, "lineEdit_usuario_servicio");
    REQUIRE_WIDGET(tipo, QComboBox, *window, "comboBox_tipo_usuario");
    REQUIRE_WIDGET(compliance, QComboBox, *window, "comboBox_compliance");
    REQUIRE_WIDGET(badge, QLabel, *window, "label_compliance_badge");

    EXPECT_FALSE(hibp_check->isEnabled());
    EXPECT_FALSE(totp->isEnabled());
    EXPECT_FALSE(save_qr->isEnabled());
    EXPECT_FALSE(servicio->isEnabled());
    // The user-type combo starts on its second item, "Correo electrónico", not on the form's first
    // one.
    EXPECT_EQ(tipo->currentIndex(), 1);
    EXPECT_EQ(tipo->currentText(), QStringLiteral("Correo electrónico"));
    EXPECT_EQ(compliance->currentIndex(), 0);
    EXPECT_TRUE(badge->isHidden());

    // The opt-in box drives the breach-check button directly.
    hibp_box->setChecked(true);
    // No settle between toggle and check, so the checkbox must enable and disable the button
    // within the setChecked call itself.
    EXPECT_TRUE(hibp_check->isEnabled());
    hibp_box->setChecked(false);
    EXPECT_FALSE(hibp_check->isEnabled());
}

// The form writes a single "&". The window must double it so the tab bar and the checkbox show it
// as text, not as a mnemonic marker.
TEST_F(WindowTest, AmpersandsShowAsWrittenAndEveryTabTitleFits) {
    auto window = open();
    REQUIRE_WIDGET(tabs, QTabWidget, *window, "tabWidget");
    REQUIRE_WIDGET(simbolos, QCheckBox, *window, "checkBox_simbolos");
    // Doubled, so the bar and the box do not take it for a mnemonic marker.
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("🔐 Tokens API && Nube"));
    EXPECT_EQ(simbolos->text(), QStringLiteral("Símbolos (#%*@!%&&$? y más)"));

    // The window must be at least as wide as the tab bar needs to show every title, capped at the
    // available screen width, which the window cannot exceed.
    const int screen_width = window->screen()->availableGeometry().width();
    EXPECT_GE(window->width(), std::min(tabs->tabBar()->sizeHint().width(), screen_width));
}

// The manual-mode item comes first, followed by each preset's name (its first member) in the order
// ComplianceManager::presets() returns them.
TEST_F(WindowTest, ComplianceComboListsTheLoadedPresetsAfterItsManualItem) {
    auto window = open();
    REQUIRE_WIDGET(compliance, QComboBox, *window, "comboBox_compliance");
    QStringList expected = {QStringLiteral("── Modo manual ──")};
    for (const auto& preset : ComplianceManager::presets())
        expected << preset.first;
    EXPECT_EQ(comboTexts(*compliance), expected);
}

// Titles in bar order, each menu's actions with separators, and the object names the other tests
// look up.
TEST_F(WindowTest, MenuBarStructureAndNames) {
    auto window = open();
    EXPECT_EQ(topMenus(*window), (QStringList{"Archivo", "Herramientas", "Opciones", "Ayuda"}));

    QMenu* file = menuNamed(*window, "file_menu");
    QMenu* tools = menuNamed(*window, "tools_menu");
    QMenu* options = menuNamed(*window, "options_menu");
    QMenu* lang = menuNamed(*window, "lang_menu");
    QMenu* help = menuNamed(*window, "help_menu");
    ASSERT_TRUE(file && tools && options && lang && help);
    EXPECT_EQ(actionTexts(*file), QStringList{"Salir"});
    EXPECT_EQ(actionTexts(*tools), QStringList{"Limpiar Portapapeles"});
    EXPECT_EQ(actionTexts(*options), QStringList{"Idioma"});
    EXPECT_EQ(actionTexts(*lang), (QStringList{"English", "Español", "Português"}));
    EXPECT_EQ(actionTexts(*help),
              (QStringList{"Documentación en línea", "|", "Acerca de Vellinor..."}));
    for (const char* name : {"quit_action", "clear_clip_action", "docs_action", "about_action"})
        EXPECT_NE(window->menuBar()->findChild<QAction*>(QString::fromLatin1(name)), nullptr)
            << name;
    // Every action in the menu bar has no shortcut and none is checkable; this includes the
    // language actions, so the language in force is never shown as a check mark.
    for (QAction* action : window->menuBar()->findChildren<QAction*>()) {
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
        EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
    }
}

// Catalogue files present -> the language menu (file order) and combo (name order).
struct LanguageListCase {
    // The catalogue codes the ResourceTree provides.
    QStringList catalogues;
    QStringList menu;
    QStringList combo;
    // The code stored with each combo row, in the combo's order.
    QStringList comboData;
};

// Derives from WindowTest so each case also runs with an isolated configuration.
class LanguageListTest : public WindowTest,
                         public ::testing::WithParamInterface<LanguageListCase> {};

// The tree is built before open, so the window sees only the listed catalogues. In every case the
// combo selects Spanish, including when no catalogue exists and the combo holds only Español.
TEST_P(LanguageListTest, MenuAndComboFollowTheCatalogueFiles) {
    const LanguageListCase& c = GetParam();
    ResourceTree tree(c.catalogues);
    auto window = open();
    REQUIRE_WIDGET(idioma, QComboBox, *window, "comboBox_idioma");
    QMenu* lang = menuNamed(*window, "lang_menu");
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(actionTexts(*lang), c.menu);
    EXPECT_EQ(comboTexts(*idioma), c.combo);
    EXPECT_EQ(comboData(*idioma), c.comboData);
    EXPECT_EQ(idioma->currentData().toString(), QStringLiteral("es"));
}

// With codes en, es, pt and ja, the menu follows the codes (en, es, ja, pt), while the combo
// follows the names and the Japanese native name lands last. The data column follows the combo
// rows.
const QString kJapanese = QLocale(QLocale::Japanese).nativeLanguageName();

INSTANTIATE_TEST_SUITE_P(Catalogues, LanguageListTest,
                         ::testing::Values(LanguageListCase{{"en", "es", "pt"},
                                                            {"English", "Español", "Português"},
                                                            {"English", "Español", "Português"},
                                                            {"en", "es", "pt"}},
                                           LanguageListCase{
                                               {"en", "es", "pt", "ja"},
                                               {"English", "Español", kJapanese, "Português"},
                                               {"English", "Español", "Português", kJapanese},
                                               {"en", "es", "pt", "ja"}},
                                           LanguageListCase{{}, {}, {"Español"}, {"es"}}));

// A stored "de" without a catalogue is still reported as the code in force, but no combo row
// matches it. The combo therefore stays on row 0.
TEST_F(WindowTest, StoredLanguageWithoutCatalogueLeavesTheComboOnItsFirstItem) {
    config.storeLanguage(QStringLiteral("de"));
    auto window = open();
    REQUIRE_WIDGET(idioma, QComboBox, *window, "comboBox_idioma");
    EXPECT_EQ(window->current_language_code(), QStringLiteral("de"));
    EXPECT_EQ(idioma->currentIndex(), 0);
    // Choosing that first item is no index change, so nothing switches.
    QPointer<QWidget> form = window->ui;
    // setCurrentIndex to the current index emits no change signal. The QPointer comparison proves
    // the form was not replaced.
    idioma->setCurrentIndex(0);
    app_test::settle();
    EXPECT_EQ(window->ui, form);
}

// A stored "pt" gives the pt_BR locale, Portuguese form and menu texts, and a non-empty word list
// at start.
TEST_F(WindowTest, StoredPortugueseStartsInPortuguese) {
    config.storeLanguage(QStringLiteral("pt"));
    auto window = open();
    EXPECT_EQ(window->current_locale.name(), QStringLiteral("pt_BR"));
    REQUIRE_WIDGET(idioma, QComboBox, *window, "comboBox_idioma");
    REQUIRE_WIDGET(tabs, QTabWidget, *window, "tabWidget");
    EXPECT_EQ(idioma->currentData().toString(), QStringLiteral("pt"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("🔑 Senha"));
    EXPECT_EQ(topMenus(*window).first(), QStringLiteral("Arquivo"));
    EXPECT_FALSE(window->engine->diceware_words.isEmpty());
}

// An unknown code gives the C locale and the form's own Spanish texts, and the generator still
// gets a word list.
TEST_F(WindowTest, UnknownStoredCodeFallsBackToSpanishTexts) {
    config.storeLanguage(QStringLiteral("zz"));
    auto window = open();
    EXPECT_EQ(window->current_locale.name(), QStringLiteral("C"));
    REQUIRE_WIDGET(tabs, QTabWidget, *window, "tabWidget");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("🔑 Contraseña"));
    EXPECT_FALSE(window->engine->diceware_words.isEmpty()) << "English word list expected";
}

TEST_F(WindowTest, SwitchingLanguageReloadsTranslatedFormAndStoresTheCode) {
    auto window = open();
    REQUIRE_WIDGET(longitud, QSpinBox, *window, "spinBox_longitud");
    REQUIRE_WIDGET(idioma, QComboBox, *window, "comboBox_idioma");
    longitud->setValue(30);
    QPointer<QWidget> old_form = window->ui;

    // From the combo, inside its own signal: the old form must survive that signal.
    idioma->setCurrentIndex(idioma->findData(QStringLiteral("en")));
    // The switch started inside the combo's own signal, so the old form must still exist when that
    // signal returns. Only settle's deferred deletion may release it, after which the QPointer
    // reads null.
    EXPECT_FALSE(old_form.isNull()) << "the old form went before its signal returned";
    app_test::settle();
    EXPECT_TRUE(old_form.isNull()) << "the old form is never released";

    EXPECT_EQ(config.storedLanguage(), QStringLiteral("en"));
    EXPECT_EQ(window->current_language_code(), QStringLiteral("en"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vellinor"));
    REQUIRE_WIDGET(tabs, QTabWidget, *window, "tabWidget");
    REQUIRE_WIDGET(new_longitud, QSpinBox, *window, "spinBox_longitud");
    REQUIRE_WIDGET(new_idioma, QComboBox, *window, "comboBox_idioma");
    REQUIRE_WIDGET(compliance, QComboBox, *window, "comboBox_compliance");
    REQUIRE_WIDGET(hibp_check, QPushButton, *window, "btn_hibp_check");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("🔑 Password"));
    EXPECT_EQ(tabs->tabText(6), QStringLiteral("📱 TOTP Generator"));
    // The spin box shows the form's default 14 again, not the 30 set before the switch: the form
    // was reloaded, not retranslated.
    EXPECT_EQ(new_longitud->value(), 14) << "the form's values are reset";
    EXPECT_EQ(new_idioma->currentData().toString(), QStringLiteral("en"));
    QStringList presets_after_manual = {QStringLiteral("── Manual mode ──")};
    for (const auto& preset : ComplianceManager::presets())
        presets_after_manual << preset.first; // preset names are never translated
    EXPECT_EQ(comboTexts(*compliance), presets_after_manual);
    // The reloaded form is wired again, so the breach-check button is disabled once more.
    EXPECT_FALSE(hibp_check->isEnabled());
    EXPECT_EQ(topMenus(*window), (QStringList{"File", "Tools", "Options", "Help"}));

    // From the menu: Portuguese, then back to Spanish.
    QMenu* lang = menuNamed(*window, "lang_menu");
    ASSERT_NE(lang, nullptr);
    // Exactly three actions in file order (en, es, pt), so index 2 is Português.
    ASSERT_EQ(lang->actions().size(), 3);
    lang->actions().at(2)->trigger();
    app_test::settle();
    REQUIRE_WIDGET(pt_tabs, QTabWidget, *window, "tabWidget");
    REQUIRE_WIDGET(pt_idioma, QComboBox, *window, "comboBox_idioma");
    EXPECT_EQ(pt_tabs->tabText(0), QStringLiteral("🔑 Senha"));
    EXPECT_EQ(pt_idioma->currentData().toString(), QStringLiteral("pt")) << "the combo follows";
    EXPECT_EQ(topMenus(*window), (QStringList{"Arquivo", "Ferramentas", "Opções", "Ajuda"}));
    EXPECT_EQ(config.storedLanguage(), QStringLiteral("pt"));

    // A direct call switches like the menu does and stores the code.
    window->change_language_code(QStringLiteral("es"));
    app_test::settle();
    REQUIRE_WIDGET(es_tabs, QTabWidget, *window, "tabWidget");
    EXPECT_EQ(es_tabs->tabText(0), QStringLiteral("🔑 Contraseña"));
    EXPECT_EQ(topMenus(*window).first(), QStringLiteral("Archivo"));
    EXPECT_EQ(config.storedLanguage(), QStringLiteral("es"));
}

// Choosing Español while Spanish is already in force, and passing an empty code, both leave the
// same form with its values and write no language to the settings.
TEST_F(WindowTest, ChoosingTheLanguageInForceReloadsNothing) {
    auto window = open();
    REQUIRE_WIDGET(longitud, QSpinBox, *window, "spinBox_longitud");
    longitud->setValue(30);
    QPointer<QWidget> form = window->ui;

    QMenu* lang = menuNamed(*window, "lang_menu");
    ASSERT_NE(lang, nullptr);
    ASSERT_EQ(lang->actions().size(), 3);
    lang->actions().at(1)->trigger(); // Español
    window->change_language_code(QString());
    app_test::settle();

    EXPECT_EQ(window->ui, form);
    EXPECT_EQ(longitud->value(), 30);
    EXPECT_TRUE(config.storedLanguage().isEmpty()) << "nothing may be written";
}

TEST_F(WindowTest, CleanLanguageNames) {
    auto window = open();
    const QPair<QString, QString> cases[] = {
        {"es", "Español"},  {"en", "English"}, {"pt", "Português"}, {"fr", "Français"},
        {"it", "Italiano"}, {"de", "Deutsch"}, {"ca", "Català"},    {"ja", kJapanese},
    };
    // Each code maps to its language's own name, not a name in the language in force.
    for (const auto& [code, name] : cases)
        EXPECT_EQ(window->get_clean_language_name(code), name) << code.toStdString();
}

struct CopyCase {
    const char* button;
    const char* field;
};

// Each copy button puts its own field's text on the clipboard, together with an
// "x-kde-passwordManagerHint" entry set to "secret".
TEST_F(WindowTest, CopyButtonsPutTheirFieldOnTheClipboardMarkedSecret) {
    auto window = open();
    const CopyCase cases[] = {
        {"btn_copiar_contrasena", "lineEdit_contrasena"},
        {"btn_copiar_frase", "lineEdit_frase"},
        {"btn_copiar_usuario", "lineEdit_usuario"},
        {"btn_copiar_token", "lineEdit_token_resultado"},
        {"btn_copiar_totp", "lineEdit_totp_secret"},
        {"btn_copiar_uri", "lineEdit_totp_uri"},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const CopyCase& c : cases) {
        auto* button = window->widget<QPushButton>(QString::fromLatin1(c.button));
        auto* field = window->widget<QLineEdit>(QString::fromLatin1(c.field));
        ASSERT_TRUE(button && field) << c.button;
        const QString secret = QStringLiteral("s3cr3t-") + QString::fromLatin1(c.field);
        field->setText(secret);
        // Clearing the clipboard first keeps a leftover from the previous row from passing the
        // check.
        clipboard->clear();
        button->click();
        EXPECT_EQ(clipboard->text(), secret) << c.button;
        const QMimeData* data = clipboard->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"))
            << c.button;
    }

    // The text at the moment of the click, even an empty one.
    REQUIRE_WIDGET(field, QLineEdit, *window, "lineEdit_frase");
    REQUIRE_WIDGET(button, QPushButton, *window, "btn_copiar_frase");
    // An empty field still replaces the clipboard. The earlier "previous" text must be gone
    // afterwards.
    field->clear();
    clipboard->setText(QStringLiteral("previous"));
    button->click();
    EXPECT_EQ(clipboard->text(), QString());
}

// Runs once with text on the clipboard and once with it already empty. The confirmation box must
// appear both times.
TEST_F(WindowTest, ClearClipboardEmptiesItAndAlwaysTellsSo) {
    auto window = open();
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QString& before : {QStringLiteral("s3cr3t"), QString()}) {
        clipboard->setText(before);
        // The message box is modal, so runClosingModal closes it and returns what it showed;
        // otherwise trigger would not return.
        const app_test::ShownBox box = app_test::runClosingModal([&] {
            QAction* action = window->menuBar()->findChild<QAction*>("clear_clip_action");
            // A failed ASSERT returns only from the lambda; the checks after it then fail on an
            // unshown box.
            ASSERT_NE(action, nullptr);
            action->trigger();
        });
        EXPECT_TRUE(clipboard->text().isEmpty());
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.className, QStringLiteral("QMessageBox"));
        EXPECT_EQ(box.title, QStringLiteral("Portapapeles Limpio"));
        EXPECT_EQ(box.text, QStringLiteral("El portapapeles ha sido borrado por seguridad."));
    }
}

// The About box is built in the language in force. The checks look for fragments of its rich text
// rather than the full text.
TEST_F(WindowTest, AboutBoxInTheLanguageInForce) {
    auto window = open();
    window->change_language_code(QStringLiteral("en"));
    app_test::settle();
    const app_test::ShownBox box = app_test::runClosingModal([&] { window->show_about_dialog(); });
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.title, QStringLiteral("About Vellinor"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Vellinor</h")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Version:")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("1.0.4")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Open source application designed")));
    EXPECT_TRUE(box.text.contains(QStringLiteral(">Visit the official website</a>")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("href=\"https://")));
}

} // namespace
