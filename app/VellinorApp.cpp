/*
 * Implements the main window's start-up and form handling. The constructor builds the services and
 * calls init_ui, which installs the translation for the stored language and runs load_ui_file;
 * that loads the form, makes it the central widget, polishes it, loads the word list and calls
 * connect_ui_elements, which wires every widget by object name and ends by rebuilding the menus. A
 * language switch from the combo or the menu stores the new code, swaps the translator and reruns
 * load_ui_file, so the form and menu bar are rebuilt in the new language.
 */
#include "VellinorApp.h"

#include "AppInfo.h"
#include "common/ResourcePath.h"
#include "crypto_vault/VaultExporter.h"
#include "generators/PasswordEngine.h"
#include "presets/ComplianceManager.h"
#include "settings/CryptoManager.h"
#include "settings/SettingsManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThreadPool>
#include <QTranslator>
#include <QUiLoader>
#include <QUrl>
#include <algorithm>
#include <map>

namespace {

// Translation catalogues sit in the lang subdirectory of the resources directory; load_translation
// and catalogue_codes both look there.
QString language_dir() {
    return QDir(resource_path(QStringLiteral("resources"))).filePath("lang");
}

// The catalogue files "lang_*.qm" of the language directory, in ascending path order,
// each with the language code its name carries.
QList<QPair<QString, QString>> catalogue_codes() {
    QList<QPair<QString, QString>> result;
    const QDir dir(language_dir());
    const QStringList files = dir.entryList({QStringLiteral("lang_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QString code = file;
        // Example: the file "lang_pt.qm" gives the code "pt".
        code.remove(QStringLiteral("lang_")).remove(QStringLiteral(".qm"));
        result.append({dir.filePath(file), code});
    }
    return result;
}

// Fixed native names for six codes; any other code falls back to QLocale in
// get_clean_language_name. The map is built once, on the first call.
const std::map<QString, QString>& clean_names() {
    static const std::map<QString, QString> names = {
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
    };
    return names;
}

// Marks clipboard contents as a secret for clipboard managers (KDE Klipper and others
// that follow the same hint), so that their histories do not keep it.
const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

} // namespace

// Members initialise in declaration order, so settings already exists when current_locale reads
// the stored language from it; the pool and translator are children of the window and are deleted
// with it.
VellinorApp::VellinorApp()
    : QMainWindow(), settings(std::make_unique<SettingsManager>()),
      engine(std::make_unique<PasswordEngine>(CryptoManager::get_cipher_suite())),
      vault_exporter(std::make_unique<VaultExporter>()), threadpool(new QThreadPool(this)),
      current_locale(QLocale(settings->get_language())), translator(new QTranslator(this)),
      ui(nullptr) {
    init_ui();
}

VellinorApp::~VellinorApp() {
    // A running breach check finishes before the window goes; its result is dropped.
    threadpool->clear();
    threadpool->waitForDone();
}

QString VellinorApp::current_language_code() const {
    // Example: a locale named "pt_BR" gives "pt"; a name without "_", such as "es", is returned
    // whole.
    return current_locale.name().section(QLatin1Char('_'), 0, 0);
}

void VellinorApp::init_ui() {
    // The translator is installed before the form loads, so the form is built with the texts of
    // that language.
    load_translation(current_language_code());
    load_ui_file();
    // When the form fails to load, the window is never shown; main sees the null ui and exits with
    // status 1.
    if (ui) {
        setWindowTitle(QStringLiteral("Vellinor"));
        show();
    }
}

void VellinorApp::load_translation(const QString& lang_code) {
    // Removing first means that a failed load leaves no catalogue installed, so texts fall back to
    // the source strings written in the code.
    QCoreApplication::removeTranslator(translator);
    const QString file_name = QStringLiteral("lang_") + lang_code + QStringLiteral(".qm");
    if (translator->load(file_name, language_dir())) {
        QCoreApplication::installTranslator(translator);
        qInfo().noquote() << "Traducción cargada: " + lang_code;
    } else {
        qWarning().noquote() << "No se pudo cargar la traducción para: " + lang_code;
    }
}

void VellinorApp::load_ui_file() {
    const QString path = QDir(resource_path(QStringLiteral("ui"))).filePath("main.ui");
    if (!QFileInfo::exists(path)) {
        qCritical().noquote() << "UI " + path + " no encontrada.";
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Imposible abrir archivo UI: " + path;
        return;
    }
    QUiLoader loader;
    // The form is built without a parent, so it is a top-level widget until setCentralWidget
    // reparents it.
    ui = loader.load(&file, nullptr);
    file.close();
    if (!ui) {
        qCritical().noquote() << "Fallo al construir UI: " + loader.errorString();
        return;
    }

    // Taken while the form is still a window of its own.
    const QIcon icon = ui->windowIcon();

    // The previous form goes by deferred deletion, so a language switch that runs inside
    // one of its signals finishes before its widgets disappear.
    setCentralWidget(ui);

    // A window icon set in the form, if any, becomes the main window's.
    if (!icon.isNull())
        setWindowIcon(icon);
    // Runs on every form load, so the texts and the window width follow the language just
    // installed.
    polish_form();

    const QDir dic_dir(QDir(resource_path(QStringLiteral("resources"))).filePath("dic"));
    // Example: the code "de" looks for diceware_de.txt in the dic directory; when that file is
    // missing, diceware_en.txt is used.
    QString words = dic_dir.filePath(QStringLiteral("diceware_") + current_language_code() +
                                     QStringLiteral(".txt"));
    if (!QFileInfo::exists(words))
        words = dic_dir.filePath(QStringLiteral("diceware_en.txt"));
    engine->load_diceware(words);

    // Wiring comes after the word list is loaded, so any handler connected or run during wiring
    // finds the list in place.
    connect_ui_elements();
}

void VellinorApp::polish_form() {
    // Tab bars and buttons read "&" as a mnemonic marker ("Tokens API & Nube" and the
    // symbols check box would lose it); doubled, it shows as written.
    const auto literal = [](QString text) {
        // Example: "Tokens API & Nube" becomes "Tokens API && Nube"; a text that already holds
        // "&&" is left as is, so a second pass doubles nothing.
        return text.contains(QLatin1Char('&')) && !text.contains(QStringLiteral("&&"))
                   ? text.replace(QLatin1Char('&'), QStringLiteral("&&"))
                   : text;
    };
    // findChildren searches the whole form, so the buttons of every tab are covered, check boxes
    // included since they are also QAbstractButtons.
    for (QAbstractButton* button : ui->findChildren<QAbstractButton*>())
        button->setText(literal(button->text()));
    auto* tabs = widget<QTabWidget>("tabWidget");
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabText(i, literal(tabs->tabText(i)));

    // Wide enough for every tab title of the language in force, so the bar needs no
    // scroll arrows; the window only grows, and never beyond the screen.
    int margins = 0;
    if (const QLayout* main_layout = ui->findChild<QLayout*>(QStringLiteral("verticalLayout_main")))
        margins = main_layout->contentsMargins().left() + main_layout->contentsMargins().right();
    // Example: a tab-bar hint of 700 pixels with layout margins of 9 and 9 asks for 700 + 18 + 8 =
    // 726 pixels.
    int wanted = tabs->tabBar()->sizeHint().width() + margins + 8;
    // Without a screen the wanted width is left uncapped.
    if (const QScreen* shown_on = screen())
        wanted = std::min(wanted, shown_on->availableGeometry().width());
    // Only growth: switching to a language with shorter tab titles never narrows the window.
    if (wanted > width())
        resize(wanted, height());
}

void VellinorApp::connect_ui_elements() {
    // 1-6: the language combo, filled with its signals blocked so that filling and
    // preselecting never switch the language.
    if (auto* idioma = widget<QComboBox>("comboBox_idioma")) {
        // clear, addItem and setCurrentIndex all emit currentIndexChanged, which would otherwise
        // reach change_language while the combo is being filled.
        idioma->blockSignals(true);
        idioma->clear();
        // Keyed by native name, so entries sort by that name, and two codes with the same name
        // keep only the one found last.
        std::map<QString, QString> lang_map_dynamic; // native name -> code, sorted by name
        for (const auto& [path, code] : catalogue_codes())
            lang_map_dynamic[get_clean_language_name(code)] = code;
        // With no catalogue file at all, the combo still offers this one entry.
        if (lang_map_dynamic.empty())
            lang_map_dynamic[QStringLiteral("Español")] = QStringLiteral("es");
        for (const auto& [name, code] : lang_map_dynamic)
            idioma->addItem(name, code);
        // When the language in force has no catalogue, findData gives -1 and the combo stays on
        // its first entry, with no switch.
        const int idx = idioma->findData(current_language_code());
        if (idx != -1)
            idioma->setCurrentIndex(idx);
        idioma->blockSignals(false);
        // Connected once per form, after signals are unblocked; each load gives a new combo, so
        // connections never pile up.
        connect(idioma, &QComboBox::currentIndexChanged, this, &VellinorApp::change_language);
    }

    // 7
    if (auto* tabs = widget<QTabWidget>("tabWidget"))
        connect(tabs, &QTabWidget::currentChanged, this, &VellinorApp::on_tab_changed);

    // 8: validation before the strength preview on every change.
    for (const char* name : {"spinBox_longitud", "spinBox_min_numeros", "spinBox_min_especiales"}) {
        if (auto* spin = widget<QSpinBox>(name)) {
            // Connections run in the order they were made, so each value is validated before the
            // strength is recomputed.
            connect(spin, &QSpinBox::valueChanged, this, [this] { validate_spinbox_contrasena(); });
            connect(spin, &QSpinBox::valueChanged, this, [this] { update_password_strength(); });
        }
    }
    // 9
    for (const char* name : {"checkBox_mayusculas", "checkBox_minusculas", "checkBox_numeros",
                             "checkBox_simbolos", "checkBox_evitar_ambiguos"}) {
        if (auto* box = widget<QCheckBox>(name))
            connect(box, &QCheckBox::stateChanged, this, [this] { update_password_strength(); });
    }

    // handler is a pointer to a VellinorApp member function; the generic lambda lets one helper
    // take any of the handlers below, and a missing button simply leaves that action unwired.
    const auto on_click = [this](const char* button, auto handler) {
        if (auto* btn = widget<QPushButton>(button))
            connect(btn, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    // The line edit is the connection's context, so the connection ends with that field; nothing
    // is wired unless both widgets exist.
    const auto copy_on_click = [this](const char* button, const char* field) {
        auto* btn = widget<QPushButton>(button);
        auto* line = widget<QLineEdit>(field);
        if (btn && line)
            connect(btn, &QPushButton::clicked, line, [this, line] { copy_to_clipboard(line); });
    };

    // 10-11
    on_click("btn_generar_contrasena", &VellinorApp::generate_password_ui);
    copy_on_click("btn_copiar_contrasena", "lineEdit_contrasena");
    // Run once so the strength display matches the form's initial settings before the first
    // change.
    update_password_strength();

    // 12
    on_click("btn_generar_frase", &VellinorApp::generate_passphrase_ui);
    copy_on_click("btn_copiar_frase", "lineEdit_frase");

    // 13
    if (auto* tipo = widget<QComboBox>("comboBox_tipo_usuario"))
        tipo->setCurrentIndex(1);

    // 14
    if (auto* servicio = widget<QCheckBox>("checkBox_usuario_servicio")) {
        // Any state other than Unchecked, partially checked included, counts as checked.
        connect(servicio, &QCheckBox::stateChanged, this,
                [this](int state) { toggle_service_tag_field(state != Qt::Unchecked); });
        // Applied once so the field matches the box's state from the form before the user touches
        // it.
        toggle_service_tag_field(servicio->isChecked());
    }

    // 15
    on_click("btn_generar_usuario", &VellinorApp::generate_username_ui);
    copy_on_click("btn_copiar_usuario", "lineEdit_usuario");

    // 16
    if (auto* ver = widget<QPushButton>("btn_validar_ver"))
        connect(ver, &QPushButton::toggled, this, &VellinorApp::toggle_password_visibility);
    if (auto* pass = widget<QLineEdit>("lineEdit_validar_pass"))
        connect(pass, &QLineEdit::textChanged, this, [this] { analyze_password_strength(); });

    // 17
    on_click("btn_generar_token", &VellinorApp::generate_token_ui);
    copy_on_click("btn_copiar_token", "lineEdit_token_resultado");

    // 18: the compliance combo keeps the form's item 0 and lists the loaded presets, with
    // their stored (untranslated) names, filled with its signals blocked.
    if (auto* compliance = widget<QComboBox>("comboBox_compliance")) {
        compliance->blockSignals(true);
        // Keeps item 0 and drops any other items the form defines, so only the loaded presets
        // follow it.
        while (compliance->count() > 1)
            compliance->removeItem(1);
        ComplianceManager::_load_presets();
        if (ComplianceManager::_PRESETS) {
            // Each preset is listed by its stored name, which apply_compliance_preset later reads
            // back through currentText to look up its rules.
            for (const auto& preset : *ComplianceManager::_PRESETS)
                compliance->addItem(preset.first);
        }
        compliance->blockSignals(false);
        connect(compliance, &QComboBox::currentIndexChanged, this,
                &VellinorApp::apply_compliance_preset);
    }

    // 19
    on_click("btn_manual_mode", &VellinorApp::enable_manual_mode);

    // 20: the breach check button follows the opt-in box.
    on_click("btn_hibp_check", &VellinorApp::check_hibp);
    auto* hibp_box = widget<QCheckBox>("checkBox_hibp");
    auto* hibp_btn = widget<QPushButton>("btn_hibp_check");
    if (hibp_box && hibp_btn) {
        // Set explicitly because toggled only fires on later changes, not for the box's initial
        // state.
        hibp_btn->setEnabled(hibp_box->isChecked());
        connect(hibp_box, &QCheckBox::toggled, hibp_btn, &QPushButton::setEnabled);
    }

    // 21
    on_click("btn_export_vault", &VellinorApp::export_vault_ui);
    on_click("btn_import_vault", &VellinorApp::import_vault_ui);
    on_click("btn_browse_vault", &VellinorApp::browse_vault_file);

    // 22
    on_click("btn_generar_totp", &VellinorApp::generate_totp_ui);
    copy_on_click("btn_copiar_totp", "lineEdit_totp_secret");
    copy_on_click("btn_copiar_uri", "lineEdit_totp_uri");
    on_click("btn_save_qr", &VellinorApp::save_qr_ui);

    // 23
    for (const char* name : {"btn_generar_totp", "btn_save_qr"}) {
        // Both buttons start disabled on every form load; the name fields wired next call
        // validate_totp_inputs on each edit.
        if (auto* btn = widget<QPushButton>(name))
            btn->setEnabled(false);
    }

    // 24
    for (const char* name : {"lineEdit_service_name", "lineEdit_account_name"}) {
        if (auto* line = widget<QLineEdit>(name))
            connect(line, &QLineEdit::textChanged, this, [this] { validate_totp_inputs(); });
    }

    // 25
    _setup_menus();
}

void VellinorApp::_setup_menus() {
    QMenuBar* bar = menuBar();
    // The previous build's menus go; the bar stays.
    const QList<QAction*> old_actions = bar->actions();
    for (QAction* action : old_actions) {
        bar->removeAction(action);
        if (QMenu* menu = action->menu())
            menu->deleteLater();
    }

    // translate() is read after load_translation, so these labels come from the catalogue now
    // installed.
    const QString t_file = QCoreApplication::translate("VellinorApp", "Archivo");
    const QString t_quit = QCoreApplication::translate("VellinorApp", "Salir");
    const QString t_tools = QCoreApplication::translate("VellinorApp", "Herramientas");
    const QString t_clear = QCoreApplication::translate("VellinorApp", "Limpiar Portapapeles");
    const QString t_options = QCoreApplication::translate("VellinorApp", "Opciones");
    const QString t_lang = QCoreApplication::translate("VellinorApp", "Idioma");
    const QString t_help = QCoreApplication::translate("VellinorApp", "Ayuda");
    const QString t_docs = QCoreApplication::translate("VellinorApp", "Documentación en línea");
    const QString t_about = QCoreApplication::translate("VellinorApp", "Acerca de Vellinor...");

    QMenu* file_menu = bar->addMenu(t_file);
    file_menu->setObjectName(QStringLiteral("file_menu"));
    QAction* quit_action = file_menu->addAction(t_quit);
    quit_action->setObjectName(QStringLiteral("quit_action"));
    connect(quit_action, &QAction::triggered, this, &VellinorApp::quit_app_action);

    QMenu* tools_menu = bar->addMenu(t_tools);
    tools_menu->setObjectName(QStringLiteral("tools_menu"));
    QAction* clear_clip_action = tools_menu->addAction(t_clear);
    clear_clip_action->setObjectName(QStringLiteral("clear_clip_action"));
    connect(clear_clip_action, &QAction::triggered, this, &VellinorApp::clear_clipboard_action);

    QMenu* options_menu = bar->addMenu(t_options);
    options_menu->setObjectName(QStringLiteral("options_menu"));
    QMenu* lang_menu = options_menu->addMenu(t_lang);
    lang_menu->setObjectName(QStringLiteral("lang_menu"));
    // Lists every catalogue file in path order, without the merging by name that the language
    // combo applies.
    for (const auto& [path, code] : catalogue_codes()) {
        QAction* entry = lang_menu->addAction(get_clean_language_name(code));
        // Each entry's lambda captures its own copy of the code.
        const QString lang_code = code;
        connect(entry, &QAction::triggered, this,
                [this, lang_code] { change_language_code(lang_code); });
    }

    QMenu* help_menu = bar->addMenu(t_help);
    help_menu->setObjectName(QStringLiteral("help_menu"));
    QAction* docs_action = help_menu->addAction(t_docs);
    docs_action->setObjectName(QStringLiteral("docs_action"));
    connect(docs_action, &QAction::triggered, this, &VellinorApp::open_documentation_action);
    help_menu->addSeparator();
    QAction* about_action = help_menu->addAction(t_about);
    about_action->setObjectName(QStringLiteral("about_action"));
    connect(about_action, &QAction::triggered, this, &VellinorApp::show_about_dialog);
}

QString VellinorApp::get_clean_language_name(const QString& code) const {
    const auto known = clean_names().find(code);
    if (known != clean_names().end())
        return known->second;
    // Example: a native name "abc (xyz)" is cut at the parenthesis to "abc" and returned as "Abc";
    // a code whose locale gives no native name is returned upper-cased.
    QString name = QLocale(code).nativeLanguageName();
    if (name.isEmpty())
        name = code.toUpper();
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    if (paren != -1)
        name.truncate(paren);
    name = name.trimmed();
    if (name.isEmpty())
        return code.toUpper();
    // Only the first character is upper-cased; the rest keeps the casing it came with.
    return name.left(1).toUpper() + name.mid(1);
}

void VellinorApp::change_language(int index) {
    auto* idioma = widget<QComboBox>("comboBox_idioma");
    if (!idioma)
        return;
    // The code comes from the item's data, not its text, so the sorted native names need no
    // reverse lookup.
    change_language_code(idioma->itemData(index).toString());
}

void VellinorApp::change_language_code(const QString& lang_code) {
    // An empty code or the language already in force does nothing, so picking the current language
    // does not reload the form.
    if (lang_code.isEmpty() || lang_code == current_language_code())
        return;
    // The locale and stored setting change first, so the form load that follows finds the new word
    // list and preselects the new combo item; the translation is installed before that load.
    current_locale = QLocale(lang_code);
    settings->set_language(lang_code);
    load_translation(lang_code);
    load_ui_file();
}

void VellinorApp::copy_to_clipboard(QLineEdit* widget) {
    if (!widget)
        return;
    // The clipboard takes ownership of the QMimeData, so it is created with new and not deleted
    // here.
    auto* data = new QMimeData;
    data->setText(widget->text());
    // The hint travels with the text in the same MIME data, so a clipboard manager that honours it
    // sees both together.
    data->setData(kPasswordManagerHint, QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
}

void VellinorApp::clear_clipboard_action() {
    QGuiApplication::clipboard()->clear();
    QMessageBox::information(this,
                             QCoreApplication::translate("VellinorApp", "Portapapeles Limpio"),
                             QCoreApplication::translate(
                                 "VellinorApp", "El portapapeles ha sido borrado por seguridad."));
}

void VellinorApp::open_documentation_action() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(AppInfo::DOCUMENTATION_URL)));
}

void VellinorApp::quit_app_action() {
    // quit() makes app.exec() in main return; the window is then destroyed, and its destructor
    // waits for the pool.
    QCoreApplication::quit();
}

void VellinorApp::show_about_dialog() {
    const QString about_title = QCoreApplication::translate("VellinorApp", "Acerca de Vellinor");
    // All five placeholders are filled in one arg() call, so a "%" sequence inside a translated
    // text is not substituted again.
    const QString texto_html =
        QStringLiteral("<h2>Vellinor</h2>"
                       "<p><b>%1</b> %2</p>"
                       "<p>%3</p>"
                       "<p><a href=\"%4\">%5</a></p>")
            .arg(QCoreApplication::translate("VellinorApp", "Versión:"),
                 QString::fromLatin1(AppInfo::VERSION),
                 QCoreApplication::translate(
                     "VellinorApp",
                     "Aplicación de código abierto diseñada para generar, validar y proteger "
                     "credenciales criptográficas asegurando tu privacidad offline-first."),
                 QString::fromLatin1(AppInfo::WEBSITE_URL),
                 QCoreApplication::translate("VellinorApp", "Visitar el sitio web oficial"));
    QMessageBox::about(this, about_title, texto_html);
}
