// Renders every tab after real use (generated values, a rating, a breach-check result, a
// decrypted vault, a TOTP QR code, a locked preset) in Spanish and English, for a visual
// check. Not a test:
//   tabs_screenshots <output directory>     (offscreen, or a real display / xvfb-run)
#include "AppInfo.h"
#include "TestSupport.h"
#include "VellinorApp.h"
#include "crypto_vault/VaultExporter.h"
#include "settings/SettingsManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>

namespace {

// Five rounds of event processing with 20 ms waits give layouts, timers and queued signals time to
// be drawn before a grab.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Answers the next password prompt with `text`.
void answerPasswordPrompt(const QString& text) {
    // The timer must be started before the click that opens the prompt, because that click does
    // not return until the dialog closes. The timer then fires inside the dialog's own event loop
    // every 10 ms. Once the active modal widget is an input dialog, the timer stops and deletes
    // itself, then fills in the text and accepts.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
        if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            input->setTextValue(text);
            input->accept();
        }
    });
    timer->start();
}

// Returns the named widget, or prints its name and exits with status 1. A renamed form control
// therefore stops the run with a message.
template <typename T> T* need(VellinorApp& window, const char* name) {
    T* w = window.widget<T>(QString::fromLatin1(name));
    if (!w) {
        std::fprintf(stderr, "the form has no %s\n", name);
        std::exit(1);
    }
    return w;
}

// The preset is chosen first, so the password tab is drawn locked. Each page is then filled in
// turn.
void useEveryTab(VellinorApp& window, const QString& outDir, const QString& lang) {
    auto* compliance = need<QComboBox>(window, "comboBox_compliance");
    compliance->setCurrentIndex(compliance->findText(QStringLiteral("AWS IAM")));
    QTest::mouseClick(need<QPushButton>(window, "btn_generar_contrasena"), Qt::LeftButton);
    QTest::mouseClick(need<QPushButton>(window, "btn_generar_frase"), Qt::LeftButton);
    QTest::keyClicks(need<QLineEdit>(window, "lineEdit_usuario_dominio"), "example.org");
    QTest::mouseClick(need<QPushButton>(window, "btn_generar_usuario"), Qt::LeftButton);
    QTest::keyClicks(need<QLineEdit>(window, "lineEdit_validar_pass"), "aaaaaaa1");
    // A real check against a closed loopback port gives the error style; the found
    // style is then drawn from a count as the worker would deliver it.
    qputenv("VELLINOR_HIBP_BASE_URL", "https://127.0.0.1:9");
    need<QCheckBox>(window, "checkBox_hibp")->setChecked(true);
    QTest::mouseClick(need<QPushButton>(window, "btn_hibp_check"), Qt::LeftButton);
    if (!QTest::qWaitFor(
            [&window] { return need<QPushButton>(window, "btn_hibp_check")->isEnabled(); }, 15000))
        std::fputs("the breach check did not finish\n", stderr);
    // Index 3 is grabbed here as the validation page, saved under lang_3_tab_validar_error.png.
    need<QTabWidget>(window, "tabWidget")->setCurrentIndex(3);
    settle();
    window.grab().save(QStringLiteral("%1/%2_3_tab_validar_error.png").arg(outDir, lang));
    window.on_hibp_result(1234567, QString());
    need<QComboBox>(window, "comboBox_token_tipo")->setCurrentIndex(3);
    QTest::mouseClick(need<QPushButton>(window, "btn_generar_token"), Qt::LeftButton);
    QTest::keyClicks(need<QLineEdit>(window, "lineEdit_service_name"), "GitHub");
    QTest::keyClicks(need<QLineEdit>(window, "lineEdit_account_name"), "alice@example.com");
    QTest::mouseClick(need<QPushButton>(window, "btn_generar_totp"), Qt::LeftButton);
}

} // namespace

// The platform and the temporary XDG_CONFIG_HOME are set before QApplication is built, since they
// are read then. The language setting and the vault file stay out of the user's configuration. The
// argument count is checked after construction, because QApplication removes the arguments it
// recognises.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    register_app_resources();
    detect_optional_libraries();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: tabs_screenshots <output directory>\n", stderr);
        return 2;
    }
    test_support::useBuildTreeResources();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));

    // A vault is exported into the temporary directory with the password "master". The vault tab
    // later imports it, answering the prompt with that same password.
    const QString vaultFile = config.filePath(QStringLiteral("demo.vnv"));
    {
        QFile file(vaultFile);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(VaultExporter()
                       .export_vault(QStringLiteral("{\"github\": \"ghp_demo\"}"),
                                     QStringLiteral("master"), false)
                       .toUtf8());
    }

    // The language is stored before each fresh window is built for it.
    for (const char* lang : {"es", "en"}) {
        SettingsManager().set_language(QString::fromLatin1(lang));
        VellinorApp window;
        // A fixed size keeps the images of both languages comparable.
        window.resize(680, 650);
        settle();
        useEveryTab(window, out.path(), QString::fromLatin1(lang));
        auto* tabs = need<QTabWidget>(window, "tabWidget");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // On the vault page, export text is filled in and the import path is set. The prompt
            // answer is armed, then the import is clicked, so the page is drawn decrypted.
            if (tabs->widget(i)->objectName() == QStringLiteral("tab_vault")) {
                need<QTextEdit>(window, "textEdit_export_data")->setPlainText("notas privadas");
                need<QLineEdit>(window, "lineEdit_import_path")->setText(vaultFile);
                answerPasswordPrompt(QStringLiteral("master"));
                QTest::mouseClick(need<QPushButton>(window, "btn_import_vault"), Qt::LeftButton);
            }
            settle();
            // Files are named language_index_objectName.png, for example en_2_tab_vault.png.
            window.grab().save(out.filePath(QStringLiteral("%1_%2_%3.png")
                                                .arg(QString::fromLatin1(lang))
                                                .arg(i)
                                                .arg(tabs->widget(i)->objectName())));
        }
    }
    return 0;
}
