// The validation page: live rating as the user types, and the breach check against a
// real HTTPS range service on 127.0.0.1 (tests/protection/hibp_server.py).
#include "TabsTestSupport.h"

#include "TestSupport.h"
#include "hibp/HIBPClient.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace tabs_test;

namespace {

// The accessors read the live rating widgets of the validation page.
class ValidationTab : public WindowTest {
protected:
    QString timeText() { return find<QLabel>("label_validar_tiempo")->text(); }
    QString message() { return find<QLabel>("label_validar_mensaje")->text(); }
    QProgressBar* bar() { return find<QProgressBar>("progressBar_validar"); }
};

TEST_F(ValidationTab, RatesEachKeystrokeAndResetsWhenCleared) {
    // Seven repeated characters rate "Muy Débil" at 15 with the red chunk colour. The reason is
    // shown in parentheses after the label.
    type("lineEdit_validar_pass", "aaaaaaa");
    EXPECT_EQ(bar()->value(), 15);
    EXPECT_EQ(bar()->styleSheet(), "QProgressBar::chunk { background-color: #e74c3c; }");
    EXPECT_TRUE(message().startsWith("Muy Débil (")) << message().toStdString();
    EXPECT_TRUE(message().contains("Muchos caracteres repetidos")) << message().toStdString();
    EXPECT_TRUE(timeText().startsWith("Tiempo estimado: ")) << timeText().toStdString();

    // type appends, so the field now holds the 7 a's followed by the 16 new characters, 23 in all.
    // That string must rate higher and list no reason.
    type("lineEdit_validar_pass", "Xq7#vLp2!mZr9@wT");
    EXPECT_GT(bar()->value(), 15);
    EXPECT_FALSE(message().contains("(")) << message().toStdString();

    // Clearing the field resets the time, bar, colour and message to their starting texts.
    find<QLineEdit>("lineEdit_validar_pass")->clear();
    EXPECT_EQ(timeText(), "Tiempo estimado: -");
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(bar()->styleSheet(), "");
    EXPECT_EQ(message(), "Ingresa una contraseña...");
}

TEST_F(ValidationTab, RatingTextsFollowTheInterfaceLanguage) {
    // openWindow rebuilds the form in English. tr then resolves through the English catalogue, and
    // the next check makes sure the label really differs from the Spanish source.
    openWindow("en");
    type("lineEdit_validar_pass", "aaaaaaa");
    EXPECT_EQ(message(), tr("Muy Débil") + " (" + tr("Muchos caracteres repetidos") + ")");
    EXPECT_NE(tr("Muy Débil"), "Muy Débil") << "the English catalogue lacks the label";
    find<QLineEdit>("lineEdit_validar_pass")->clear();
    EXPECT_EQ(timeText(), tr("Tiempo estimado: -"));
    EXPECT_NE(timeText(), "Tiempo estimado: -");
}

TEST_F(ValidationTab, EyeButtonMasksOnTheSecondPress) {
    auto* field = find<QLineEdit>("lineEdit_validar_pass");
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    // The field starts in clear text, so the first press leaves it unmasked and only the second
    // one masks it.
    click("btn_validar_ver");
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    click("btn_validar_ver");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
}

// --- Breach check ------------------------------------------------------------------

class BreachCheck : public ValidationTab {
protected:
    // The server is started once for the whole suite, with its working files in a shared temporary
    // directory. Its first output line carries two numbers separated by a space, and the first is
    // used as the port.
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        s_server = new QProcess;
        s_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s_server->start(
            test_support::systemPython(),
            {test_support::sourceDir() + "/tests/protection/hibp_server.py", s_dir->path()});
        ASSERT_TRUE(s_server->waitForStarted());
        // The loop waits until a full line is buffered, or until 30 s pass with no new output.
        while (!s_server->canReadLine() && s_server->waitForReadyRead(30000)) {
        }
        const QList<QByteArray> ports = s_server->readLine().trimmed().split(' ');
        ASSERT_EQ(ports.size(), 2) << "the test server did not start";
        s_port = ports.at(0).toInt();
    }
    // The server's stdin is closed first. The process is killed only if it has not exited within 5
    // s.
    static void TearDownTestSuite() {
        s_server->closeWriteChannel();
        if (!s_server->waitForFinished(5000))
            s_server->kill();
        s_server->waitForFinished();
        delete s_server;
        delete s_dir;
    }
    // The environment variables are set before the base SetUp builds the window. Removing the
    // request log makes requestCount count only this test's requests.
    void SetUp() override {
        ASSERT_NE(s_port, 0);
        qputenv("VELLINOR_HIBP_BASE_URL", "https://127.0.0.1:" + QByteArray::number(s_port));
        qputenv("VELLINOR_HIBP_CA_FILE", QFile::encodeName(s_dir->filePath("ca.pem")));
        QFile::remove(s_dir->filePath("requests.jsonl"));
        ValidationTab::SetUp();
    }
    void TearDown() override {
        ValidationTab::TearDown();
        qunsetenv("VELLINOR_HIBP_BASE_URL");
        qunsetenv("VELLINOR_HIBP_CA_FILE");
    }
    // The scenario file is rewritten on each call and holds the status and body the test expects
    // the server to answer with.
    static void answer(int status, const QString& body) {
        QFile f(s_dir->filePath("scenario.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"status", status}, {"body", body}}).toJson());
    }
    // Each request is one line of the log, and a missing log counts as 0.
    static int requestCount() {
        QFile f(s_dir->filePath("requests.jsonl"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }
    // Listed with `count` when `listed`, otherwise only other suffixes.
    static QString rangeBody(const QString& password, bool listed, int count) {
        // As in the range API, only the first 5 of the 40 hex digits of the SHA-1 form the
        // request. The remaining 35 are the suffix looked for among the response lines, which are
        // SUFFIX:COUNT separated by CRLF.
        const QString suffix = QString::fromLatin1(HIBPClient::sha1_hex(password).mid(5));
        QString body = "0018A45C4D1DEF81644B54AB7F969B88D65:21\r\n";
        if (listed)
            body += suffix + ":" + QString::number(count) + "\r\n";
        body += "FFFFFA45C4D1DEF81644B54AB7F969B88D6:3";
        return body;
    }
    QLabel* result() { return find<QLabel>("label_hibp_resultado"); }

    // Ticks the opt-in box, presses the button and waits for the outcome.
    void runCheck(const QString& password) {
        // The in-flight state is checked right after the click, before any event runs. The wait
        // then ends when the button is enabled again, for up to 15 s.
        showPage("tab_validar");
        type("lineEdit_validar_pass", password);
        find<QCheckBox>("checkBox_hibp")->setChecked(true);
        click("btn_hibp_check");
        EXPECT_FALSE(find<QPushButton>("btn_hibp_check")->isEnabled());
        EXPECT_TRUE(find<QProgressBar>("progressBar_hibp")->isVisible());
        EXPECT_EQ(result()->text(), tr("Consultando de forma anónima..."));
        EXPECT_EQ(result()->styleSheet(), "color: #fff;");
        ASSERT_TRUE(waitUntil([this] { return find<QPushButton>("btn_hibp_check")->isEnabled(); }))
            << "no result arrived";
        EXPECT_FALSE(find<QProgressBar>("progressBar_hibp")->isVisible());
        EXPECT_TRUE(result()->isVisible());
    }

    static QTemporaryDir* s_dir;
    static QProcess* s_server;
    static int s_port;
};

QTemporaryDir* BreachCheck::s_dir = nullptr;
QProcess* BreachCheck::s_server = nullptr;
int BreachCheck::s_port = 0;

TEST_F(BreachCheck, FoundShowsTheCountWithCommaGroupsInEveryLanguage) {
    // openWindow rebuilds the form in each language, and every language must group 1234567 as
    // "1,234,567".
    for (const QString lang : {"es", "en", "pt"}) {
        SCOPED_TRACE(lang.toStdString());
        openWindow(lang);
        answer(200, rangeBody("hunter2", true, 1234567));
        runCheck("hunter2");
        EXPECT_EQ(result()->text(),
                  tr("🚨 PELIGRO: Esta contraseña ha sido expuesta") + " 1,234,567 " + tr("veces."));
        EXPECT_EQ(result()->styleSheet(), "background-color: #dc3545; color: #fff;");
    }
    // The log is cleared only in SetUp, so the three checks add up to 3 requests.
    EXPECT_EQ(requestCount(), 3);
}

TEST_F(BreachCheck, NotFound) {
    answer(200, rangeBody("correct horse battery staple", false, 0));
    runCheck("correct horse battery staple");
    EXPECT_EQ(result()->text(),
              "✅ Excelente. Esta contraseña no aparece en brechas de datos conocidas.");
    EXPECT_EQ(result()->styleSheet(), "background-color: #198754; color: #fff;");
}

TEST_F(BreachCheck, HttpErrorIsShownAsReceivedAndTheButtonComesBack) {
    openWindow("en");
    answer(503, "unavailable");
    runCheck("hunter2");
    // The client's text stays in Spanish after the translated prefix.
    EXPECT_EQ(result()->text(), tr("⚠️ Error:") + " Error HTTP 503");
    EXPECT_EQ(result()->styleSheet(), "background-color: #333; color: #ffc107;");

    // Retry after the failure.
    answer(200, rangeBody("hunter2", true, 7));
    // The retry reuses the same form. Its success shows that the button and client work again
    // after the failure.
    click("btn_hibp_check");
    ASSERT_TRUE(waitUntil([this] { return result()->text().contains(" 7 "); }));
}

TEST_F(BreachCheck, NothingLeavesTheMachineWithoutAPressOnTheButton) {
    answer(200, rangeBody("hunter2", true, 5));
    showPage("tab_validar");
    type("lineEdit_validar_pass", "hunter2");
    auto* button = find<QPushButton>("btn_hibp_check");
    // The opt-in box is still unticked here, so the button is disabled and the click does nothing.
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    // 300 ms gives any request time to reach the server's log before the count is read.
    QTest::qWait(300);
    EXPECT_EQ(requestCount(), 0);
    EXPECT_FALSE(result()->isVisible());
    EXPECT_FALSE(find<QProgressBar>("progressBar_hibp")->isVisible());
}

TEST_F(BreachCheck, AResultForAFormReplacedMeanwhileIsDropped) {
    answer(200, rangeBody("hunter2", true, 5));
    showPage("tab_validar");
    type("lineEdit_validar_pass", "hunter2");
    find<QCheckBox>("checkBox_hibp")->setChecked(true);
    click("btn_hibp_check");
    // The language change replaces the form while the request is still in flight.
    window->change_language_code("en"); // before the result can arrive
    ASSERT_TRUE(waitUntil([] { return requestCount() == 1; }));
    // Once the pool has finished and queued events have run for 200 ms, any result would have been
    // delivered, so the new form's untouched state shows it was dropped.
    window->threadpool->waitForDone();
    QTest::qWait(200);
    // The fresh form keeps its initial breach-check state.
    EXPECT_FALSE(find<QPushButton>("btn_hibp_check")->isEnabled());
    EXPECT_EQ(find<QLabel>("label_hibp_resultado")->text(), "");
}

TEST_F(BreachCheck, EmptyFieldWarnsAndStartsNothing) {
    showPage("tab_validar");
    // With the box ticked but the field empty, a warning replaces the request. The button stays
    // enabled and nothing reaches the server.
    find<QCheckBox>("checkBox_hibp")->setChecked(true);
    dialogs->expect(DialogAnswerer::acceptMessage());
    click("btn_hibp_check");
    ASSERT_EQ(dialogs->seen.size(), 1);
    EXPECT_EQ(dialogs->seen[0].title, "Vacío");
    EXPECT_EQ(dialogs->seen[0].text, "Ingresa una contraseña para validar.");
    EXPECT_EQ(dialogs->seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(find<QPushButton>("btn_hibp_check")->isEnabled());
    EXPECT_FALSE(result()->isVisible());
    QTest::qWait(100);
    EXPECT_EQ(requestCount(), 0);
}

} // namespace
