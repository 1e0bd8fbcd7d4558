// The TOTP page: enabling rules, secret and URI, the QR code read back by a real decoder
// (zbarimg), and saving it as PNG through the dialog.
#include "TabsTestSupport.h"

#include "QRHelper.h"
#include "TestSupport.h"
#include "generators/TOTPEngine.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tabs_test;
using D = tabs_test::DialogAnswerer;

namespace {

// The text of the only QR code in a PNG file, as Debian's zbarimg reads it.
QString decodeQr(const QString& pngPath) {
    // zbarimg is looked up on PATH. If it is missing, the test fails once and an empty string
    // comes back, so the comparisons fail instead of crashing.
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    EXPECT_FALSE(zbarimg.isEmpty()) << "zbarimg (zbar-tools) is not installed";
    if (zbarimg.isEmpty())
        return {};
    // --raw prints only the decoded data, without a symbology prefix, and --quiet suppresses the
    // status summary.
    const auto result = test_support::run(zbarimg, {"--quiet", "--raw", pngPath});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QString::fromUtf8(result.out).chopped(result.out.endsWith('\n') ? 1 : 0);
}

// Each test gets its own temporary directory, removed with the fixture. The accessors look the
// widgets up on every call, so they always read the current form.
class TotpTab : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    QPushButton* generate() { return find<QPushButton>("btn_generar_totp"); }
    QPushButton* save() { return find<QPushButton>("btn_save_qr"); }
    QString secret() { return find<QLineEdit>("lineEdit_totp_secret")->text(); }
    QString uri() { return find<QLineEdit>("lineEdit_totp_uri")->text(); }
    QPixmap shownQr() { return find<QLabel>("label_qr_image")->pixmap(); }

    QTemporaryDir m_dir;
};

// Blank text, such as spaces or a tab, does not enable generation. Both fields need a visible
// character, and the save button stays off until a code exists.
TEST_F(TotpTab, GenerateNeedsVisibleTextInBothFields) {
    EXPECT_FALSE(generate()->isEnabled());
    EXPECT_FALSE(save()->isEnabled());
    type("lineEdit_service_name", "   ");
    type("lineEdit_account_name", "alice");
    EXPECT_FALSE(generate()->isEnabled());
    // type appends, so the service field now holds "   A", which has one visible character.
    type("lineEdit_service_name", "A");
    EXPECT_TRUE(generate()->isEnabled());
    find<QLineEdit>("lineEdit_account_name")->clear();
    EXPECT_FALSE(generate()->isEnabled());
    type("lineEdit_account_name", "\t ");
    EXPECT_FALSE(generate()->isEnabled());
}

TEST_F(TotpTab, EachGenerationGivesANewSecretWithItsUriAndQrCode) {
    // The surrounding blanks must be trimmed. The expected URI is built from the trimmed names
    // with the engine's own build_uri.
    type("lineEdit_service_name", "  Acme Corp ");
    type("lineEdit_account_name", " alice@example.com  ");
    QStringList secrets;
    for (int i = 0; i < 2; ++i) {
        click("btn_generar_totp");
        // The secret has 32 characters of the base32 alphabet A–Z and 2–7, so 32 × 5 = 160 bits.
        EXPECT_TRUE(QRegularExpression("^[A-Z2-7]{32}$").match(secret()).hasMatch())
            << secret().toStdString();
        EXPECT_EQ(uri(), TOTPEngine::build_uri(secret(), "alice@example.com", "Acme Corp"));
        EXPECT_TRUE(uri().contains("secret=" + secret()));
        EXPECT_FALSE(uri().contains("%20%20")) << "blanks were not trimmed";

        const QPixmap qr = shownQr();
        ASSERT_FALSE(qr.isNull());
        EXPECT_EQ(qr.size(), QSize(200, 200));
        EXPECT_TRUE(save()->isEnabled());
        const QString png = m_dir.filePath(QString("shown%1.png").arg(i));
        // Saving the label's pixmap and decoding it proves the image on screen encodes exactly the
        // URI in the field.
        ASSERT_TRUE(qr.save(png, "PNG"));
        EXPECT_EQ(decodeQr(png), uri());
        secrets << secret();
    }
    EXPECT_NE(secrets[0], secrets[1]);
}

TEST_F(TotpTab, SavesTheShownCodeAsPngWhateverTheName) {
    type("lineEdit_service_name", "GitHub");
    type("lineEdit_account_name", "bob");
    click("btn_generar_totp");

    const QString file = m_dir.filePath("qr-without-extension");
    // The file dialog opens first, then the success box, so the actions are queued in that order.
    dialogs->expect(D::chooseFile(file));
    dialogs->expect(D::acceptMessage());
    click("btn_save_qr");
    ASSERT_TRUE(dialogs->allAnswered());
    ASSERT_EQ(dialogs->seen.size(), 2);
    EXPECT_EQ(dialogs->seen[0].title, "Guardar Código QR");
    EXPECT_EQ(dialogs->seen[1].title, "Éxito");
    EXPECT_EQ(dialogs->seen[1].text, "Código QR guardado correctamente.");
    EXPECT_EQ(dialogs->seen[1].icon, QMessageBox::Information);

    ASSERT_TRUE(QFile::exists(file))
        << QDir(m_dir.path()).entryList(QDir::Files).join(", ").toStdString();
    QImageReader reader(file);
    // The file has no extension, so the reader has to detect PNG from the file's content.
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(200, 200));
    EXPECT_EQ(decodeQr(file), uri());
}

TEST_F(TotpTab, CancellingTheSaveDialogWritesNothing) {
    type("lineEdit_service_name", "GitHub");
    type("lineEdit_account_name", "bob");
    click("btn_generar_totp");
    // After the save dialog is cancelled, nothing further opens: one dialog is seen and the
    // directory stays empty.
    dialogs->expect(D::cancel());
    click("btn_save_qr");
    EXPECT_EQ(dialogs->seen.size(), 1);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(TotpTab, AFailedWriteIsReportedNotPraised) {
    type("lineEdit_service_name", "GitHub");
    type("lineEdit_account_name", "bob");
    click("btn_generar_totp");

    const QString target = m_dir.filePath("no-such-dir/qr.png");
    // forceFile hands over a path in a directory that does not exist, so the write fails after the
    // dialog. The error box is the second dialog seen.
    dialogs->expect(D::forceFile(target));
    dialogs->expect(D::acceptMessage());
    click("btn_save_qr");
    ASSERT_TRUE(dialogs->allAnswered());
    ASSERT_EQ(dialogs->seen.size(), 2);
    EXPECT_EQ(dialogs->seen[1].title, "Error");
    EXPECT_EQ(dialogs->seen[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(dialogs->seen[1].text.startsWith("No se pudo guardar el código QR."));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(TotpTab, SavingWithoutACodeWarns) {
    dialogs->expect(D::acceptMessage());
    // The save slot is called directly because the save button is disabled before any code is
    // generated.
    window->save_qr_ui();
    ASSERT_EQ(dialogs->seen.size(), 1);
    EXPECT_EQ(dialogs->seen[0].title, "Error");
    EXPECT_EQ(dialogs->seen[0].text, "No hay un código QR para guardar.");
}

TEST_F(TotpTab, RejectedAccountClearsTheEarlierSecretAndCode) {
    type("lineEdit_service_name", "GitHub");
    type("lineEdit_account_name", "bob");
    click("btn_generar_totp");
    ASSERT_FALSE(shownQr().isNull());

    // 101 characters is one over the 100-character limit in the expected message. The rejected
    // generation must also clear the secret, URI and image left by the earlier success.
    find<QLineEdit>("lineEdit_account_name")->setText(QString(101, 'x'));
    dialogs->expect(D::acceptMessage());
    click("btn_generar_totp");
    ASSERT_EQ(dialogs->seen.size(), 1);
    EXPECT_EQ(dialogs->seen[0].text,
              "El campo 'account_name' excede la longitud máxima de 100 caracteres.");
    EXPECT_EQ(secret(), "");
    EXPECT_EQ(uri(), "");
    EXPECT_TRUE(shownQr().isNull());
    EXPECT_FALSE(save()->isEnabled());
}

// --- QRHelper on its own ------------------------------------------------------------

TEST(QRHelperTest, SymbolSizeFollowsTheSmallestVersionAndScalesTo200) {
    // Version 1 holds 14 bytes at level M: 21 modules plus the 8-module quiet zone.
    EXPECT_EQ(QRHelper::render_image("otpauth://x").size(), QSize(290, 290));
    // 15 bytes need version 2: 25 modules.
    EXPECT_EQ(QRHelper::render_image("otpauth://totp/").size(), QSize(330, 330));

    // Going by the two sizes above, render_image draws 10 pixels per module: (21 + 8) × 10 = 290
    // and (25 + 8) × 10 = 330. generate_pixmap scales the result to 200 × 200.
    const auto pixmap = QRHelper::generate_pixmap("otpauth://totp/Acme:alice?secret=ABC");
    ASSERT_TRUE(pixmap.has_value());
    EXPECT_EQ(pixmap->size(), QSize(200, 200));
    // Unsmoothed: only black and white pixels.
    const QImage image = pixmap->toImage();
    // Every pixel is checked, and ASSERT stops at the first grey pixel, reporting its coordinates.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
        }
    // The quiet zone is white.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    // Both opposite corners fall in the quiet zone, so both must be white.
    EXPECT_EQ(image.pixel(199, 199), qRgb(255, 255, 255));
}

TEST(QRHelperTest, TooLongForTheLargestVersionGivesNone) {
    // The two lengths bracket the largest capacity: 2300 characters still encode, 2400 give an
    // empty optional.
    EXPECT_FALSE(QRHelper::generate_pixmap(QString(2400, 'x')).has_value());
    EXPECT_TRUE(QRHelper::generate_pixmap(QString(2300, 'x')).has_value());
}

} // namespace
