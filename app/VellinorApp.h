#pragma once

#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

class QLineEdit;
class QThreadPool;
class QTranslator;
class PasswordEngine;
class SettingsManager;
class VaultExporter;

// The main window: owns one instance of each stateful service, loads the form
// "ui/main.ui" as its central widget, wires it and answers its signals. Every handler
// reaches widgets through the loaded form `ui` by object name; a language switch loads a
// fresh form, so no handler keeps a widget pointer across calls.
class VellinorApp : public QMainWindow {
    Q_OBJECT

public:
    // Throws when a service cannot be set up (for example the local key).
    VellinorApp();
    ~VellinorApp() override;

    VellinorApp(const VellinorApp&) = delete;
    VellinorApp& operator=(const VellinorApp&) = delete;

    // --- Start-up and form loading -------------------------------------------------
    void init_ui();
    void load_translation(const QString& lang_code);
    void load_ui_file();
    void connect_ui_elements();
    // Shows the tab and button texts as written (a "&" is no mnemonic) and widens the
    // window so that every tab title fits.
    void polish_form();

    // The language code in force: the part of current_locale's name before the first "_".
    QString current_language_code() const;

    // The widget of the loaded form named `name`, or nullptr (no form, or no such widget
    // of that class).
    template <typename T> T* widget(const QString& name) const {
        return ui ? ui->findChild<T*>(name) : nullptr;
    }

    // --- Menus, languages, about box, clipboard ------------------------------------
    void _setup_menus();
    QString get_clean_language_name(const QString& code) const;
    void change_language(int index);
    void change_language_code(const QString& lang_code);
    void copy_to_clipboard(QLineEdit* widget);
    void clear_clipboard_action();
    void open_documentation_action();
    void quit_app_action();
    void show_about_dialog();

    // --- Password, passphrase, username and token tabs -----------------------------
    void generate_password_ui();
    void update_password_strength();
    void validate_spinbox_contrasena();
    void generate_passphrase_ui();
    void generate_username_ui();
    void toggle_service_tag_field(bool checked);
    void generate_token_ui();

    // --- Validation tab and breach check --------------------------------------------
    void analyze_password_strength();
    void reset_validar_ui();
    void toggle_password_visibility(bool checked);
    void check_hibp();
    void on_hibp_result(int count, const QString& error_msg);
    QString _format_crack_time(double seconds) const;

    // --- Vault tab -------------------------------------------------------------------
    void export_vault_ui();
    void browse_vault_file();
    void import_vault_ui();
    void on_tab_changed(int index);

    // --- TOTP tab --------------------------------------------------------------------
    void validate_totp_inputs();
    void generate_totp_ui();
    void save_qr_ui();

    // --- Compliance preset panel -----------------------------------------------------
    void apply_compliance_preset(int index);
    void enable_manual_mode();

    // --- Fields, in the order the constructor sets them ------------------------------
    std::unique_ptr<SettingsManager> settings;
    std::unique_ptr<PasswordEngine> engine;
    std::unique_ptr<VaultExporter> vault_exporter;
    QThreadPool* threadpool = nullptr; // the window's own pool, child of the window
    QLocale current_locale;
    QTranslator* translator = nullptr; // child of the window
    QPointer<QWidget> ui;              // root of the loaded form; null until one loads
};
