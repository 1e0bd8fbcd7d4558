// The password, passphrase, username and token pages and the compliance panel, driven
// through the real window.
#include "TabsTestSupport.h"

#include "analyzers/StrengthAnalyzer.h"
#include "common/SecureRandom.h"
#include "generators/PasswordEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

using namespace tabs_test;

namespace {

// The four character-class boxes. Unticking every one of them is what makes the generator show its
// notice instead of a password, and manual mode must leave each one ticked again.
const char* const kClassBoxes[] = {"checkBox_mayusculas", "checkBox_minusculas", "checkBox_numeros",
                                   "checkBox_simbolos"};
// Every control a compliance preset disables. expectLocked checks that each of these eight is
// disabled while a preset is active and enabled again in manual mode.
const char* const kLockedControls[] = {"spinBox_longitud",       "checkBox_mayusculas",
                                       "checkBox_minusculas",    "checkBox_numeros",
                                       "checkBox_simbolos",      "spinBox_min_numeros",
                                       "spinBox_min_especiales", "checkBox_evitar_ambiguos"};

// Adds shortcuts to the strength bar and the password field on top of WindowTest, which supplies
// the window, find and click.
class PasswordTab : public WindowTest {
protected:
    QProgressBar* bar() { return find<QProgressBar>("progressBar_fortaleza"); }
    // Reads the field's text at call time, so a test can keep an earlier value and compare it
    // after a click.
    QString field() { return find<QLineEdit>("lineEdit_contrasena")->text(); }
};

// Before anything is generated, the bar previews the default options. Its format is the label plus
// " (value%)", and a strong rating uses the green chunk colour.
TEST_F(PasswordTab, StartsWithThePreviewOfTheDefaultOptions) {
    EXPECT_EQ(bar()->value(), 95);
    EXPECT_EQ(bar()->format(), "Fuerte (95%)");
    EXPECT_EQ(bar()->styleSheet(), "QProgressBar::chunk { background-color: #2ecc71; }");
}

TEST_F(PasswordTab, GeneratesAPasswordOfTheChosenLengthAndRatesIt) {
    // Sets 128 characters, the same length the hex token case below asks of its spin box.
    find<QSpinBox>("spinBox_longitud")->setValue(128);
    click("btn_generar_contrasena");

    const QString password = field();
    EXPECT_EQ(password.size(), 128);
    EXPECT_TRUE(password.contains(QRegularExpression("[A-Z]")));
    EXPECT_TRUE(password.contains(QRegularExpression("[0-9]")));
    EXPECT_TRUE(find<QPushButton>("btn_generar_contrasena")->isEnabled());
    // The bar now rates the password itself: a strong one at the top of the scale.
    EXPECT_GE(bar()->value(), 90);
    // The suffix must repeat the bar's own value. For a value of 97, the format has to end in
    // "(97%)", whatever the label before it.
    EXPECT_TRUE(bar()->format().endsWith(QString("(%1%)").arg(bar()->value())));

    // Once a password is shown, the options no longer move the bar.
    const int rated = bar()->value();
    // Both value and text are kept, because later option changes must leave both untouched while
    // the rated password is still in the field.
    const QString format = bar()->format();
    find<QCheckBox>("checkBox_simbolos")->setChecked(false);
    find<QSpinBox>("spinBox_longitud")->setValue(5);
    EXPECT_EQ(bar()->value(), rated);
    EXPECT_EQ(bar()->format(), format);
}

// With all four class boxes unticked, generating writes the notice into the field. The bar drops
// to 0 with the weak label and the red chunk colour.
TEST_F(PasswordTab, NoClassSelectedShowsTheNoticeAndPreviewsTheOptions) {
    for (const char* box : kClassBoxes)
        find<QCheckBox>(box)->setChecked(false);
    click("btn_generar_contrasena");

    EXPECT_EQ(field(), "Selecciona opciones");
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(bar()->format(), "Débil (0%)");
    EXPECT_EQ(bar()->styleSheet(), "QProgressBar::chunk { background-color: #e74c3c; }");

    // The notice is not rated as a password: ticking a class again previews the options.
    find<QCheckBox>("checkBox_minusculas")->setChecked(true);
    // A tick on one class must bring back a preview above 0, which shows the bar now rates the
    // options rather than the notice text.
    EXPECT_GT(bar()->value(), 0);
}

TEST_F(PasswordTab, NoClassSelectedInEnglishShowsTheEnglishNoticeAndStillPreviews) {
    // openWindow("en") rebuilds the window with the English catalogue. tr() then gives the
    // catalogue's text for each Spanish source string.
    openWindow("en");
    for (const char* box : kClassBoxes)
        find<QCheckBox>(box)->setChecked(false);
    click("btn_generar_contrasena");

    EXPECT_EQ(field(), tr("Selecciona opciones"));
    // Without this check, a catalogue that lacked the notice would let the previous comparison
    // pass on the untranslated text.
    EXPECT_NE(field(), "Selecciona opciones") << "the English catalogue lacks the notice";
    EXPECT_EQ(bar()->value(), 0);
    // Only the label goes through the catalogue; the " (0%)" suffix is appended unchanged.
    EXPECT_EQ(bar()->format(), tr("Débil") + " (0%)");
    find<QCheckBox>("checkBox_minusculas")->setChecked(true);
    EXPECT_GT(bar()->value(), 0) << "the notice was rated instead of the options";
}

TEST_F(PasswordTab, AFailingRandomSourceLeavesTheButtonUsable) {
    const QString before = field();
    // Every request to the random source fails while this is installed. It is removed before any
    // check, so that the second click below runs on the real source.
    SecureRandom::setSourceForTesting([](void*, std::size_t) { return false; });
    click("btn_generar_contrasena");
    SecureRandom::setSourceForTesting(nullptr);

    EXPECT_TRUE(find<QPushButton>("btn_generar_contrasena")->isEnabled());
    // A failed generation leaves whatever was in the field before.
    EXPECT_EQ(field(), before);
    click("btn_generar_contrasena");
    // 14 is the default length, the same value manual mode restores.
    EXPECT_EQ(field().size(), 14);
}

// One spin-box scenario. The name is what operator<< prints for the parameter, so failures and
// generated test names show it.
struct SpinCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const SpinCase& c) { return os << c.name; }
    // These three values are written in field order, minimums first. This lets a case test the
    // minimums raising the length as well as a lower length snapping back.
    int minNums, minSpecs, length; // applied in this order
    int expectedLength;
};

class SpinBoxRule : public PasswordTab, public ::testing::WithParamInterface<SpinCase> {};

// The length never falls below the two minimums added together. With 10 and 10, length becomes 20,
// so setting 14 leaves 20. With 6 and 6, setting 5 snaps back to 12. With 3 and 4 the sum is 7, so
// 9 stays 9. With 20 and 20, the length is 40.
TEST_P(SpinBoxRule, LengthNeverFallsBelowTheTwoMinimums) {
    const SpinCase& c = GetParam();
    find<QSpinBox>("spinBox_min_numeros")->setValue(c.minNums);
    find<QSpinBox>("spinBox_min_especiales")->setValue(c.minSpecs);
    find<QSpinBox>("spinBox_longitud")->setValue(c.length);
    EXPECT_EQ(find<QSpinBox>("spinBox_longitud")->value(), c.expectedLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinBoxRule,
                         ::testing::Values(SpinCase{"MinimumsRaiseTheLength", 10, 10, 14, 20},
                                           SpinCase{"LoweringTheLengthSnapsBack", 6, 6, 5, 12},
                                           SpinCase{"MinimumsThatFitChangeNothing", 3, 4, 9, 9},
                                           SpinCase{"LargestMinimums", 20, 20, 5, 40}),
                         CaseName());

// The sum is enforced even with both boxes unticked. Minimums of 9 and 9 still force the length to
// 18.
TEST_F(PasswordTab, SpinBoxRuleIgnoresWhetherDigitsAndSymbolsAreUsed) {
    find<QCheckBox>("checkBox_numeros")->setChecked(false);
    find<QCheckBox>("checkBox_simbolos")->setChecked(false);
    find<QSpinBox>("spinBox_min_numeros")->setValue(9);
    find<QSpinBox>("spinBox_min_especiales")->setValue(9);
    EXPECT_EQ(find<QSpinBox>("spinBox_longitud")->value(), 18);
}

// --- Passphrase --------------------------------------------------------------------

class PassphraseTab : public WindowTest {};

// Splitting on the separator must give exactly four words, each starting in upper case. Exactly
// one of them ends in a digit, so the numbers option adds a digit to one word only.
TEST_F(PassphraseTab, JoinsTheChosenNumberOfWordsWithTheSeparator) {
    find<QSpinBox>("spinBox_num_palabras")->setValue(4);
    find<QLineEdit>("lineEdit_separador")->setText("::");
    find<QCheckBox>("checkBox_capitalizar")->setChecked(true);
    find<QCheckBox>("checkBox_incluir_numeros")->setChecked(true);
    click("btn_generar_frase");

    const QStringList words = find<QLineEdit>("lineEdit_frase")->text().split("::");
    ASSERT_EQ(words.size(), 4);
    int withDigit = 0;
    for (const QString& word : words) {
        EXPECT_TRUE(word.at(0).isUpper()) << word.toStdString();
        withDigit += word.back().isDigit() ? 1 : 0;
    }
    EXPECT_EQ(withDigit, 1);
}

// A cleared separator must not fall back to a hyphen or a space; the words are joined with nothing
// between them.
TEST_F(PassphraseTab, EmptySeparatorJoinsTheWordsDirectly) {
    find<QSpinBox>("spinBox_num_palabras")->setValue(3);
    find<QLineEdit>("lineEdit_separador")->clear();
    click("btn_generar_frase");
    const QString phrase = find<QLineEdit>("lineEdit_frase")->text();
    EXPECT_FALSE(phrase.isEmpty());
    EXPECT_FALSE(phrase.contains('-'));
    EXPECT_FALSE(phrase.contains(' '));
}

// The engine's word list is emptied directly through the window, and generating then writes the
// dictionary notice instead of a phrase.
TEST_F(PassphraseTab, WithoutAWordListShowsTheNotice) {
    window->engine->diceware_words.clear();
    click("btn_generar_frase");
    EXPECT_EQ(find<QLineEdit>("lineEdit_frase")->text(), "Error: Sin diccionario");
}

// --- Username ----------------------------------------------------------------------

struct UsernameCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const UsernameCase& c) {
        return os << c.name;
    }
    // Index into the username type combo box.
    int kind;
    QString domain;
    // The state the tag box is left in after the tag text has been entered.
    bool tagBox;
    QString tag;
    // The whole result must match this pattern.
    QString pattern; // the whole result must match
};

class UsernameTab : public WindowTest, public ::testing::WithParamInterface<UsernameCase> {};

// The box is ticked before the tag is typed, so the text goes into an enabled field as a user
// would enter it. Only then is the box set to the case's state. This lets a case hold tag text
// behind an unticked box.
TEST_P(UsernameTab, BuildsTheChosenKind) {
    const UsernameCase& c = GetParam();
    find<QComboBox>("comboBox_tipo_usuario")->setCurrentIndex(c.kind);
    find<QLineEdit>("lineEdit_usuario_dominio")->setText(c.domain);
    find<QCheckBox>("checkBox_usuario_servicio")->setChecked(true);
    find<QLineEdit>("lineEdit_usuario_servicio")->setText(c.tag);
    find<QCheckBox>("checkBox_usuario_servicio")->setChecked(c.tagBox);
    click("btn_generar_usuario");

    const QString result = find<QLineEdit>("lineEdit_usuario")->text();
    // anchoredPattern wraps the pattern so that only a full-string match counts.
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(c.pattern)).match(result).hasMatch())
        << result.toStdString() << " !~ " << c.pattern.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UsernameTab,
    ::testing::Values(UsernameCase{"EmailWithDefaultDomain", 1, "", false, "",
                                   "[^@+\\s]+[0-9a-f]{4}@gmail\\.com"},
                      UsernameCase{"EmailWithOwnDomain", 1, " example.org ", false, "",
                                   "[^@+\\s]+[0-9a-f]{4}@example\\.org"},
                      UsernameCase{"EmailWithTag", 1, "example.org", true, " shop ",
                                   "[^@+\\s]+\\+shop[0-9a-f]{4}@example\\.org"},
                      UsernameCase{"TagTextIgnoredWhileUnchecked", 1, "", false, "shop",
                                   "[^@+\\s]+[0-9a-f]{4}@gmail\\.com"},
                      UsernameCase{"RandomWord", 0, "example.org", true, "shop", "[^@+_.\\s]+"},
                      UsernameCase{"Alias", 2, "", false, "",
                                   "[^@+\\s]+(_[^@+\\s]+|\\.[^@+\\s]+|[1-9][0-9]{2})"}),
    CaseName());

// The tag field is enabled only while its box is ticked. Unticking disables it but keeps the typed
// text.
TEST_F(WindowTest, TagFieldFollowsItsBoxAndKeepsItsText) {
    auto* box = find<QCheckBox>("checkBox_usuario_servicio");
    auto* tag = find<QLineEdit>("lineEdit_usuario_servicio");
    EXPECT_FALSE(tag->isEnabled());
    box->setChecked(true);
    EXPECT_TRUE(tag->isEnabled());
    tag->setText("netflix");
    box->setChecked(false);
    EXPECT_FALSE(tag->isEnabled());
    EXPECT_EQ(tag->text(), "netflix");
}

// --- Tokens ------------------------------------------------------------------------

struct TokenCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const TokenCase& c) { return os << c.name; }
    // Index into the token type combo box.
    int kind;
    // Value written to the length spin box, counted in bytes by the expected lengths.
    int bytes;
    QString pattern;
};

class TokenTab : public WindowTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(TokenTab, BuildsTheChosenKind) {
    const TokenCase& c = GetParam();
    find<QComboBox>("comboBox_token_tipo")->setCurrentIndex(c.kind);
    find<QSpinBox>("spinBox_token_length")->setValue(c.bytes);
    click("btn_generar_token");
    const QString token = find<QLineEdit>("lineEdit_token_resultado")->text();
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(c.pattern)).match(token).hasMatch())
        << token.toStdString();
}

// Base64url without padding turns 32 bytes (256 bits) into 43 characters and 16 bytes into 22. Hex
// doubles the count, so 16 bytes give 32 characters and 128 give 256. Kind 2 always gives a
// version-4 UUID with variant 8, 9, a or b, whatever the length is set to.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TokenTab,
    ::testing::Values(TokenCase{"UrlSafe32", 0, 32, "[A-Za-z0-9_-]{43}"},
                      TokenCase{"Hex16", 1, 16, "[0-9a-f]{32}"},
                      TokenCase{
                          "UuidIgnoresTheLength", 2, 100,
                          "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"},
                      TokenCase{"Bearer16", 3, 16, "Bearer [A-Za-z0-9_-]{22}"},
                      TokenCase{"Hex128", 1, 128, "[0-9a-f]{256}"}),
    CaseName());

// --- Compliance panel --------------------------------------------------------------

class CompliancePanel : public PasswordTab {
protected:
    // Picks a preset by its displayed text. The ASSERT only leaves this helper, so the calling
    // test carries on after a missing preset has been reported.
    void choose(const QString& preset) {
        auto* combo = find<QComboBox>("comboBox_compliance");
        const int index = combo->findText(preset);
        ASSERT_NE(index, -1) << preset.toStdString();
        combo->setCurrentIndex(index);
    }
    // Every control in the list must be enabled exactly when the panel is unlocked, and the badge
    // shown exactly when it is locked.
    void expectLocked(bool locked) {
        for (const char* name : kLockedControls)
            EXPECT_EQ(find<QWidget>(name)->isEnabled(), !locked) << name;
        EXPECT_EQ(find<QLabel>("label_compliance_badge")->isVisible(), locked);
    }
    QString badge() { return find<QLabel>("label_compliance_badge")->text(); }
};

// This preset writes length 15, upper and lower case without digits or symbols, and both minimums
// 0. A password generated under it is 15 characters long with no digit.
TEST_F(CompliancePanel, PresetWritesItsRulesAndLocksTheControls) {
    choose("NIST 800-63B");
    EXPECT_EQ(find<QSpinBox>("spinBox_longitud")->value(), 15);
    EXPECT_TRUE(find<QCheckBox>("checkBox_mayusculas")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("checkBox_minusculas")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkBox_numeros")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkBox_simbolos")->isChecked());
    EXPECT_EQ(find<QSpinBox>("spinBox_min_numeros")->value(), 0);
    EXPECT_EQ(find<QSpinBox>("spinBox_min_especiales")->value(), 0);
    expectLocked(true);
    EXPECT_EQ(badge(), "Bloqueado por Política: NIST 800-63B");

    // A password generated now follows the policy.
    click("btn_generar_contrasena");
    const QString password = field();
    EXPECT_EQ(password.size(), 15);
    EXPECT_FALSE(password.contains(QRegularExpression("[0-9]")));
}

// Moving from one preset to another stays locked and renames the badge. The ambiguity box keeps
// the tick given before the first preset. The bar must equal the analyzer's preview for length 16
// with all four flags set.
TEST_F(CompliancePanel, SwitchingPresetsKeepsTheLockAndTheAmbiguityChoice) {
    find<QCheckBox>("checkBox_evitar_ambiguos")->setChecked(true);
    choose("NIST 800-63B");
    choose("AWS IAM");
    expectLocked(true);
    EXPECT_EQ(badge(), "Bloqueado por Política: AWS IAM");
    EXPECT_TRUE(find<QCheckBox>("checkBox_evitar_ambiguos")->isChecked());
    EXPECT_EQ(find<QSpinBox>("spinBox_longitud")->value(), 16);
    EXPECT_TRUE(find<QCheckBox>("checkBox_numeros")->isChecked());
    EXPECT_EQ(find<QSpinBox>("spinBox_min_numeros")->value(), 1);
    // The length is written with its signals blocked; the preview still shows it.
    EXPECT_EQ(bar()->value(),
              StrengthAnalyzer::calculate_entropy_preview(16, true, true, true, true).val);
}

// Manual mode resets the combo to index 0 and restores the startup values: length 14, every class
// ticked, ambiguity off, both minimums 1 and the 95 preview. A second press while already manual
// changes nothing, so the 30 stays.
TEST_F(CompliancePanel, ManualModeUnlocksAndRestoresTheDefaults) {
    choose("NIST 800-63B");
    click("btn_manual_mode");
    expectLocked(false);
    EXPECT_EQ(find<QComboBox>("comboBox_compliance")->currentIndex(), 0);
    EXPECT_EQ(find<QSpinBox>("spinBox_longitud")->value(), 14);
    for (const char* box : kClassBoxes)
        EXPECT_TRUE(find<QCheckBox>(box)->isChecked()) << box;
    EXPECT_FALSE(find<QCheckBox>("checkBox_evitar_ambiguos")->isChecked());
    EXPECT_EQ(find<QSpinBox>("spinBox_min_numeros")->value(), 1);
    EXPECT_EQ(find<QSpinBox>("spinBox_min_especiales")->value(), 1);
    EXPECT_EQ(bar()->value(), 95);
    EXPECT_EQ(bar()->format(), "Fuerte (95%)");

    // Already manual: the button keeps what the user changed.
    find<QSpinBox>("spinBox_longitud")->setValue(30);
    click("btn_manual_mode");
    EXPECT_EQ(find<QSpinBox>("spinBox_longitud")->value(), 30);
}

// In English the badge's words are translated while the preset name stays as listed in the combo
// box.
TEST_F(CompliancePanel, BadgeIsTranslatedButThePresetNameIsNot) {
    openWindow("en");
    choose("PCI-DSS");
    EXPECT_EQ(badge(), "Blocked by Policy: PCI-DSS");
    expectLocked(true);
    click("btn_manual_mode");
    expectLocked(false);
}

} // namespace
