// The application program itself: help text, start-up failures and their exit status.
#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The built program inside the test build directory.
QString program() {
    return QDir(app_test::buildDir()).filePath(QStringLiteral("vellinor.bin"));
}

// exitCode stays -1 unless the process exits normally. finished stays false when the program never
// started or had to be killed.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program; when it is still running after `waitMs` it is killed and reported
// as not finished.
Outcome runApp(const QString& exe, const QStringList& args, const QProcessEnvironment& env,
               int waitMs = 20000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(exe, args);
    Outcome o;
    // A program that cannot be started yields the default Outcome.
    if (!p.waitForStarted())
        return o;
    o.finished = p.waitForFinished(waitMs);
    if (!o.finished) {
        // Waiting after the kill lets the output below be read from an ended process.
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        o.exitCode = p.exitCode();
    }
    o.out = p.readAllStandardOutput();
    o.err = p.readAllStandardError();
    return o;
}

// Each test gets a fresh empty config directory through XDG_CONFIG_HOME, and the offscreen
// platform lets the window run without a display.
class AppProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(program()));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    }
    QTemporaryDir config;
    QProcessEnvironment env;
};

// The exact bytes expected on standard output, compared whole.
const QByteArray kHelp = "Vellinor - Generador y validador de contraseñas criptográficas\n"
                         "\n"
                         "Uso:\n"
                         "  vellinor             Inicia la aplicación gráfica\n"
                         "  vellinor-cli         Inicia la interfaz de línea de comandos (CLI)\n"
                         "\n"
                         "Para ver las opciones de la CLI, ejecuta: vellinor-cli --help\n";

TEST_F(AppProcessTest, HelpAsFirstArgumentPrintsTheTextAndOpensNothing) {
    // No display at all: the help must not need one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Both '-h' alone and '--help' followed by another argument must print the help; only the
    // first argument decides.
    for (const QStringList& args : {QStringList{"-h"}, QStringList{"--help", "extra"}}) {
        const Outcome o = runApp(program(), args, env);
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.out, kHelp);
        EXPECT_TRUE(o.err.isEmpty());
    }
    EXPECT_FALSE(QDir(config.path()).exists(QStringLiteral("Vellinor/secret.key")))
        << "the help must not construct the window";
}

TEST_F(AppProcessTest, HelpAsSecondArgumentIsIgnoredAndTheWindowRuns) {
    // A short wait: a run that has not ended after 4000 ms is taken as a window in its event loop
    // and is then killed.
    const Outcome o = runApp(program(), {"extra", "-h"}, env, 4000);
    EXPECT_FALSE(o.finished) << "the event loop should still be running";
    EXPECT_FALSE(o.out.contains("Uso:"));
    // The translation line is the sign that the window's set-up was reached.
    EXPECT_TRUE(o.out.contains("[INFO] Traducción cargada: es")) << o.out.constData();
}

TEST_F(AppProcessTest, UnusableLocalKeyEndsWithStatusOne) {
    // Writes a key file whose content cannot serve as a key.
    QDir(config.path()).mkpath(QStringLiteral("Vellinor"));
    QFile key(QDir(config.path()).filePath(QStringLiteral("Vellinor/secret.key")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("this is not a key");
    key.close();

    const Outcome o = runApp(program(), {}, env);
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("No se puede inicializar la clave de cifrado local"))
        << o.err.constData();
    // Without this line, the failure happened before the window set-up.
    EXPECT_FALSE(o.out.contains("Traducción cargada")) << "no window may be assembled";
}

TEST_F(AppProcessTest, MissingFormEndsWithStatusOne) {
    // A copy of the program in a directory without ui/ and resources/.
    QTemporaryDir bare;
    // The copy sits in an empty temporary directory, so the form looked up beside the program is
    // missing. The expected message names that path.
    const QString copy = QDir(bare.path()).filePath(QStringLiteral("vellinor.bin"));
    ASSERT_TRUE(QFile::copy(program(), copy));
    const Outcome o = runApp(copy, {}, env);
    ASSERT_TRUE(o.finished) << "the process must not hang without a window";
    EXPECT_EQ(o.exitCode, 1);
    const QByteArray expected =
        "[ERROR] UI " + QDir(bare.path()).filePath("ui/main.ui").toUtf8() + " no encontrada.";
    EXPECT_TRUE(o.out.contains(expected)) << o.out.constData();
}

TEST_F(AppProcessTest, NoDisplayEndsWithOneLineAndStatusOne) {
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const Outcome o = runApp(program(), {}, env);
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.exitCode, 1);
    // The failure must be reported in exactly one line on standard error.
    EXPECT_EQ(o.err.count('\n'), 1);
    EXPECT_TRUE(o.err.contains("xvfb-run")) << o.err.constData();
}

} // namespace
