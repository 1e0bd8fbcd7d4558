// Through the real window (offscreen platform):
//   BM_ValidationKeystroke128 - one keystroke that makes the validation field 128
//     characters long: the key event, the live rating and the label updates (budget: one
//     frame, 16 ms).
//   BM_GeneratePassword128 - a click on Generate at length 128 with every class, including
//     the event processing, the generation and the strength bar (budget: 50 ms).
#include "AppInfo.h"
#include "VellinorApp.h"
#include "common/ResourcePath.h"
#include "settings/SettingsManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<VellinorApp> makeWindow() {
    // The language is stored before the window is built, so every window starts from the same
    // setting, whatever an earlier run left in the settings.
    SettingsManager().set_language(QStringLiteral("es"));
    auto window = std::make_unique<VellinorApp>();
    // A window whose form did not load is returned as null, and the benchmarks report that as a
    // skip.
    if (!window->ui)
        return nullptr;
    return window;
}

// 127 characters of a password a person might type: mixed classes, few repeats.
QString base127() {
    // The chunk is 33 characters; four copies make 132, which is cut to 127.
    const QString chunk = QStringLiteral("Tr0ub4dor&3-horse;Battery!staple/");
    QString text;
    while (text.size() < 127)
        text += chunk;
    return text.left(127);
}

void BM_ValidationKeystroke128(benchmark::State& state) {
    auto window = makeWindow();
    auto* tabs = window ? window->widget<QTabWidget>("tabWidget") : nullptr;
    auto* field = window ? window->widget<QLineEdit>("lineEdit_validar_pass") : nullptr;
    auto* page = window ? window->widget<QWidget>("tab_validar") : nullptr;
    if (!tabs || !field || !page) {
        state.SkipWithError("the form did not load");
        return;
    }
    tabs->setCurrentWidget(page);
    const QString text = base127();
    // The typed character rotates through lowercase, uppercase, digit and symbol.
    const char keys[] = "qZ7%";
    int i = 0;
    for (auto _ : state) {
        // Resetting the field to 127 characters is untimed, so only the keystroke and the updates
        // it triggers are measured.
        state.PauseTiming();
        field->setText(text);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(field, keys[i++ % 4]);
    }
    // After the loop the field should hold 127 + 1 characters; any other length means the key
    // never reached it.
    if (field->text().size() != 128)
        state.SkipWithError("the keystroke did not reach the field");
}
BENCHMARK(BM_ValidationKeystroke128)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GeneratePassword128(benchmark::State& state) {
    auto window = makeWindow();
    auto* length = window ? window->widget<QSpinBox>("spinBox_longitud") : nullptr;
    auto* button = window ? window->widget<QPushButton>("btn_generar_contrasena") : nullptr;
    auto* result = window ? window->widget<QLineEdit>("lineEdit_contrasena") : nullptr;
    if (!length || !button || !result) {
        state.SkipWithError("the form did not load");
        return;
    }
    // The options are set once, before timing, so every click generates at the same length with
    // the same classes.
    length->setValue(128);
    for (const char* name :
         {"checkBox_mayusculas", "checkBox_minusculas", "checkBox_numeros", "checkBox_simbolos"}) {
        if (auto* box = window->widget<QCheckBox>(name))
            box->setChecked(true);
    }
    // Each timed click includes the handler's event processing, the generation and the strength
    // bar update.
    for (auto _ : state)
        QTest::mouseClick(button, Qt::LeftButton);
    // The 128-character check applies to the last result only.
    if (result->text().size() != 128)
        state.SkipWithError("no 128-character password was generated");
}
BENCHMARK(BM_GeneratePassword128)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // Settings go to a temporary directory that is removed when main returns.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // A platform the caller already chose is kept; otherwise the window runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Done before QApplication exists, in the same order the start-up benchmark uses.
    detect_optional_libraries();
    register_app_resources();
    QApplication app(argc, argv);
    set_resource_base_dir_for_testing(QStringLiteral(VELLINOR_BUILD_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
