// The generator sub-commands: password, passphrase, username, token, totp, presets.
#include "CliCommon.h"
#include "Commands.h"
#include "OptionParser.h"

#include "common/ResourcePath.h"
#include "generators/PasswordEngine.h"
#include "generators/TOTPEngine.h"
#include "presets/ComplianceManager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <stdexcept>

namespace {

// Upper bounds for --count, for the three password number options (--length, --min-digits and
// --min-symbols), and for --words.
constexpr int kMaxCount = 100000;
constexpr int kMaxPasswordLength = 4096;
constexpr int kMaxWords = 1000;

// The password tab's spin box ranges, which a compliance preset is clamped to.
constexpr int kTabMinLength = 5;
constexpr int kTabMaxLength = 128;
constexpr int kTabMaxMinimum = 20;

// The token tab's byte range.
constexpr int kMinTokenBytes = 16;
constexpr int kMaxTokenBytes = 128;

// Only these codes are accepted for --lang. A code taken from the stored settings is not checked
// against this list.
const QStringList kLanguages{QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("pt")};

// Reads an integer option within [min, max] into `out` (left alone when the option is
// absent). Returns the error text, empty on success.
QString readInt(const cli::OptionParser& p, const QString& command, const QString& name, int min,
                int max, int& out) {
    // When the option is absent, out keeps the caller's default.
    if (!p.has(name))
        return {};
    const auto v = cli::parseInt(p.value(name), min, max);
    // Example: "password: --length must be an integer from 1 to 4096, got 'x'".
    if (!v)
        return QStringLiteral("%1: %2 must be an integer from %3 to %4, got '%5'")
            .arg(command, name)
            .arg(min)
            .arg(max)
            .arg(p.value(name));
    out = *v;
    return {};
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The word list for a language code: resources/dic/diceware_<code>.txt, or the English
// list when the language has none (as the window does).
QString wordListPath(const QString& language) {
    const QString path =
        resource_path(QStringLiteral("resources/dic/diceware_%1.txt").arg(language));
    // Any code without its own list, such as "fr" from the settings, falls back to the English
    // list.
    if (QFile::exists(path))
        return path;
    return resource_path(QStringLiteral("resources/dic/diceware_en.txt"));
}

// --lang when given (en, es or pt), otherwise the stored interface language.
QString readLanguage(const cli::OptionParser& p, const QString& command, QString& out) {
    if (p.has(QStringLiteral("--lang"))) {
        const QString lang = p.value(QStringLiteral("--lang"));
        if (!kLanguages.contains(lang))
            return QStringLiteral("%1: --lang must be en, es or pt, got '%2'").arg(command, lang);
        out = lang;
    } else {
        // A stored value such as "pt_BR" becomes "pt", the part before the first '_'.
        out = cli::interfaceLanguage().section(u'_', 0, 0);
    }
    return {};
}

// Parses the options, handling --help and --count. Returns the exit status to end with,
// or nullopt to go on.
std::optional<int> parseCommon(cli::OptionParser& p, const QStringList& args,
                               const QString& command, const char* usage, int* count) {
    // --count is declared only when the caller passes a place for it. run_presets passes nullptr
    // and does not declare it.
    if (count)
        p.option(QStringLiteral("--count"));
    // Parse errors are checked before help, so "--help" together with a bad option still ends with
    // status 2.
    if (const auto error = p.parse(args))
        return cli::usageError(*error);
    if (p.helpRequested()) {
        cli::printLine(QString::fromUtf8(usage));
        return cli::kOk;
    }
    if (count) {
        *count = 1;
        if (const QString e = readInt(p, command, QStringLiteral("--count"), 1, kMaxCount, *count);
            !e.isEmpty())
            return cli::usageError(e);
    }
    return std::nullopt;
}

// The preset written into the password controls the way the preset panel does: values
// clamped to the spin box ranges, the length raised to hold both minimums, the
// ambiguous-character choice kept.
PasswordOptions optionsFromPreset(const PresetRules& r, bool avoid_amb) {
    PasswordOptions o;
    // The order matters: clamp first, then raise the length to fit both minimums. Example: length
    // 4, min_n 3, min_s 3 becomes length 5, then max(5, 3 + 3) = 6. A preset length of 200 becomes
    // 128.
    o.length = std::clamp(r.length, kTabMinLength, kTabMaxLength);
    o.use_upper = r.upper;
    o.use_lower = r.lower;
    o.use_nums = r.nums;
    o.use_syms = r.syms;
    o.min_nums = std::clamp(r.min_n, 0, kTabMaxMinimum);
    o.min_specs = std::clamp(r.min_s, 0, kTabMaxMinimum);
    o.length = std::max(o.length, o.min_nums + o.min_specs);
    o.avoid_amb = avoid_amb;
    return o;
}

QString unmetReason(const PasswordOptions& o) {
    // Called only after generation returned nothing. If at least one class is on, the minimums not
    // fitting is the reason reported.
    if (!o.use_upper && !o.use_lower && !o.use_nums && !o.use_syms)
        return QStringLiteral("no character class is selected");
    return QStringLiteral("the minimum digits and symbols do not fit in length %1").arg(o.length);
}

constexpr char kPasswordUsage[] =
    "Usage: vellinor-cli password [--length N] [--min-digits N] [--min-symbols N]\n"
    "                             [--no-upper] [--no-lower] [--no-digits] [--no-symbols]\n"
    "                             [--avoid-ambiguous] [--preset NAME] [--count N]\n"
    "Prints random passwords, one per line. Defaults: length 14, at least 1 digit and 1\n"
    "symbol, all four character classes, ambiguous characters allowed. --preset applies a\n"
    "compliance preset (see 'vellinor-cli presets') instead of the length, minimum and class\n"
    "options; --avoid-ambiguous may be combined with it. Exit status 1 when the options\n"
    "cannot be met.";

constexpr char kPassphraseUsage[] =
    "Usage: vellinor-cli passphrase [--words N] [--capitalize] [--number] [--separator S]\n"
    "                               [--lang en|es|pt] [--count N]\n"
    "Prints Diceware passphrases, one per line. Defaults: 6 words joined by \"-\", from the\n"
    "word list of the interface language. --number appends one digit to one word.";

constexpr char kUsernameUsage[] =
    "Usage: vellinor-cli username [--kind word|email|alias] [--domain D] [--tag T]\n"
    "                             [--lang en|es|pt] [--count N]\n"
    "Prints usernames, one per line. Default kind: email. An e-mail address is the word,\n"
    "\"+\" and the tag when one is given, four hex digits and the domain (default "
    "gmail.com).";

constexpr char kTokenUsage[] =
    "Usage: vellinor-cli token [--kind urlsafe|hex|uuid|bearer] [--bytes N] [--count N]\n"
    "Prints API tokens, one per line. Defaults: urlsafe, 32 bytes (16 to 128; a UUID\n"
    "ignores it).";

constexpr char kTotpUsage[] =
    "Usage: vellinor-cli totp --issuer I --account A [--secret S|-] [--count N]\n"
    "Prints a TOTP secret and its otpauth provisioning URI, one per line. Without --secret\n"
    "a new secret of 20 random bytes is drawn; '--secret -' reads it from standard input.\n"
    "An empty issuer is left out of the URI.";

constexpr char kPresetsUsage[] =
    "Usage: vellinor-cli presets [--json]\n"
    "Prints the compliance presets in order, one per line: name, length, upper, lower,\n"
    "digits, symbols, minimum digits and minimum symbols separated by tabs, or a JSON object\n"
    "per line with --json.";

} // namespace

// Parses the options, builds PasswordOptions either from a preset or from the single options, then
// prints count passwords. Unknown presets and conflicting options give status 2; options that
// cannot be met give status 1.
int run_password(const QStringList& args) {
    const QString command = QStringLiteral("password");
    cli::OptionParser p(command);
    p.option(QStringLiteral("--length"))
        .option(QStringLiteral("--min-digits"))
        .option(QStringLiteral("--min-symbols"))
        .option(QStringLiteral("--preset"))
        .flag(QStringLiteral("--no-upper"))
        .flag(QStringLiteral("--no-lower"))
        .flag(QStringLiteral("--no-digits"))
        .flag(QStringLiteral("--no-symbols"))
        .flag(QStringLiteral("--avoid-ambiguous"));
    int count = 1;
    if (const auto status = parseCommon(p, args, command, kPasswordUsage, &count))
        return *status;

    PasswordOptions o;
    o.avoid_amb = p.has(QStringLiteral("--avoid-ambiguous"));
    if (p.has(QStringLiteral("--preset"))) {
        // Every option that a preset sets is refused next to --preset instead of being silently
        // overridden.
        for (const char* locked : {"--length", "--min-digits", "--min-symbols", "--no-upper",
                                   "--no-lower", "--no-digits", "--no-symbols"}) {
            if (p.has(QLatin1String(locked)))
                return cli::usageError(
                    QStringLiteral("password: %1 cannot be combined with --preset, which sets it")
                        .arg(QLatin1String(locked)));
        }
        const QString name = p.value(QStringLiteral("--preset"));
        const auto rules = ComplianceManager::get_preset_rules(name);
        // An empty result means no preset has that name.
        if (!rules)
            return cli::usageError(
                QStringLiteral("password: unknown preset '%1' (see 'vellinor-cli presets')")
                    .arg(name));
        // avoid_amb was read into o first because optionsFromPreset replaces the whole struct and
        // takes that choice as an argument.
        o = optionsFromPreset(*rules, o.avoid_amb);
    } else {
        // Each option name is paired with the field it fills. Options left out keep the
        // PasswordOptions defaults.
        for (const auto& [name, target] :
             {std::pair{QStringLiteral("--length"), &o.length},
              std::pair{QStringLiteral("--min-digits"), &o.min_nums},
              std::pair{QStringLiteral("--min-symbols"), &o.min_specs}}) {
            // The length must be at least 1, while the minimums may be 0. All three share the 4096
            // upper bound.
            const int min = name == QLatin1String("--length") ? 1 : 0;
            if (const QString e = readInt(p, command, name, min, kMaxPasswordLength, *target);
                !e.isEmpty())
                return cli::usageError(e);
        }
        // All classes are on unless the matching --no- flag turns them off.
        o.use_upper = !p.has(QStringLiteral("--no-upper"));
        o.use_lower = !p.has(QStringLiteral("--no-lower"));
        o.use_nums = !p.has(QStringLiteral("--no-digits"));
        o.use_syms = !p.has(QStringLiteral("--no-symbols"));
    }

    PasswordEngine engine;
    for (int i = 0; i < count; ++i) {
        const QString password = engine.generate_password(o);
        // An empty password means the engine could not satisfy the options. The loop stops at the
        // first one, with status 1.
        if (password.isEmpty())
            return cli::fail(cli::kFailed, QStringLiteral("password: the options cannot be met: ") +
                                               unmetReason(o));
        cli::printLine(password);
    }
    return cli::kOk;
}

int run_passphrase(const QStringList& args) {
    const QString command = QStringLiteral("passphrase");
    cli::OptionParser p(command);
    p.option(QStringLiteral("--words"))
        .option(QStringLiteral("--separator"))
        .option(QStringLiteral("--lang"))
        .flag(QStringLiteral("--capitalize"))
        .flag(QStringLiteral("--number"));
    int count = 1;
    if (const auto status = parseCommon(p, args, command, kPassphraseUsage, &count))
        return *status;
    // 6 words unless --words says otherwise, between 1 and 1000.
    int words = 6;
    if (const QString e = readInt(p, command, QStringLiteral("--words"), 1, kMaxWords, words);
        !e.isEmpty())
        return cli::usageError(e);
    const QString separator = p.has(QStringLiteral("--separator"))
                                  ? p.value(QStringLiteral("--separator"))
                                  : QStringLiteral("-");
    // The same check applies to the default "-" and to a separator given on the command line.
    if (hasControlCharacter(separator))
        return cli::usageError(
            QStringLiteral("passphrase: --separator must not contain control characters"));
    QString lang;
    if (const QString e = readLanguage(p, command, lang); !e.isEmpty())
        return cli::usageError(e);

    PasswordEngine engine;
    engine.load_diceware(wordListPath(lang));
    // Without words no passphrase can be built, so this fails with status 1 instead of printing
    // empty lines.
    if (engine.diceware_words.isEmpty())
        return cli::fail(
            cli::kFailed,
            QStringLiteral("passphrase: no word list could be loaded for '%1'").arg(lang));
    const bool capitalize = p.has(QStringLiteral("--capitalize"));
    const bool number = p.has(QStringLiteral("--number"));
    for (int i = 0; i < count; ++i)
        cli::printLine(engine.generate_passphrase(words, capitalize, number, separator));
    return cli::kOk;
}

int run_username(const QStringList& args) {
    const QString command = QStringLiteral("username");
    cli::OptionParser p(command);
    p.option(QStringLiteral("--kind"))
        .option(QStringLiteral("--domain"))
        .option(QStringLiteral("--tag"))
        .option(QStringLiteral("--lang"));
    int count = 1;
    if (const auto status = parseCommon(p, args, command, kUsernameUsage, &count))
        return *status;
    // The position of the kind in this list is the mode handed to the engine, so this order must
    // line up with PasswordEngine's USERNAME_ constants. "email" at index 1 is compared with
    // USERNAME_EMAIL below.
    const QStringList kinds{QStringLiteral("word"), QStringLiteral("email"),
                            QStringLiteral("alias")};
    const QString kind = p.has(QStringLiteral("--kind")) ? p.value(QStringLiteral("--kind"))
                                                         : QStringLiteral("email");
    const int mode = static_cast<int>(kinds.indexOf(kind));
    if (mode < 0)
        return cli::usageError(
            QStringLiteral("username: --kind must be word, email or alias, got '%1'").arg(kind));
    // --domain and --tag are refused for the other kinds instead of being ignored.
    if (mode != PasswordEngine::USERNAME_EMAIL &&
        (p.has(QStringLiteral("--domain")) || p.has(QStringLiteral("--tag"))))
        return cli::usageError(
            QStringLiteral("username: --domain and --tag apply to --kind email only"));
    const QString domain = p.value(QStringLiteral("--domain"));
    const QString tag = p.value(QStringLiteral("--tag"));
    if (hasControlCharacter(domain) || hasControlCharacter(tag))
        return cli::usageError(
            QStringLiteral("username: --domain and --tag must not contain control characters"));
    QString lang;
    if (const QString e = readLanguage(p, command, lang); !e.isEmpty())
        return cli::usageError(e);

    PasswordEngine engine;
    engine.load_diceware(wordListPath(lang));
    // useTag records whether --tag was given at all, so an explicit empty tag is passed
    // differently from no tag.
    const bool useTag = p.has(QStringLiteral("--tag"));
    for (int i = 0; i < count; ++i)
        cli::printLine(engine.generate_username(mode, domain, tag, useTag));
    return cli::kOk;
}

int run_token(const QStringList& args) {
    const QString command = QStringLiteral("token");
    cli::OptionParser p(command);
    p.option(QStringLiteral("--kind")).option(QStringLiteral("--bytes"));
    int count = 1;
    if (const auto status = parseCommon(p, args, command, kTokenUsage, &count))
        return *status;
    // As with usernames, the index in this list is the mode, so the order must match
    // PasswordEngine's TOKEN_ constants: urlsafe, hex, uuid, bearer.
    const QStringList kinds{QStringLiteral("urlsafe"), QStringLiteral("hex"),
                            QStringLiteral("uuid"), QStringLiteral("bearer")};
    const QString kind = p.has(QStringLiteral("--kind")) ? p.value(QStringLiteral("--kind"))
                                                         : QStringLiteral("urlsafe");
    const int mode = static_cast<int>(kinds.indexOf(kind));
    if (mode < 0)
        return cli::usageError(
            QStringLiteral("token: --kind must be urlsafe, hex, uuid or bearer, got '%1'")
                .arg(kind));
    // 32 bytes by default. Values outside 16 to 128 are a usage error.
    int bytes = 32;
    if (const QString e =
            readInt(p, command, QStringLiteral("--bytes"), kMinTokenBytes, kMaxTokenBytes, bytes);
        !e.isEmpty())
        return cli::usageError(e);

    PasswordEngine engine;
    for (int i = 0; i < count; ++i)
        cli::printLine(engine.generate_api_token(mode, bytes));
    return cli::kOk;
}

int run_totp(const QStringList& args) {
    const QString command = QStringLiteral("totp");
    cli::OptionParser p(command);
    p.option(QStringLiteral("--issuer"))
        .option(QStringLiteral("--account"))
        .option(QStringLiteral("--secret"));
    int count = 1;
    if (const auto status = parseCommon(p, args, command, kTotpUsage, &count))
        return *status;

    // Without --secret, secret stays empty and each of the count lines gets a new secret. With
    // --secret, the same secret is printed count times.
    std::optional<QString> secret;
    if (p.has(QStringLiteral("--secret"))) {
        secret = p.value(QStringLiteral("--secret"));
        if (*secret == QLatin1String("-")) {
            // "-" takes the first line of standard input, trimmed. An empty input gives an empty
            // secret.
            const QList<QByteArray> lines = cli::splitLines(cli::readAllStdin());
            secret = lines.isEmpty() ? QString() : QString::fromUtf8(lines.first()).trimmed();
        }
    }
    const QString account = p.value(QStringLiteral("--account"));
    const QString issuer = p.value(QStringLiteral("--issuer"));
    // generate_secret and build_uri both run inside the try, so a std::invalid_argument from
    // either becomes a usage error with status 2. Lines printed before the throw stay on standard
    // output.
    try {
        for (int i = 0; i < count; ++i) {
            const QString s = secret ? *secret : TOTPEngine::generate_secret();
            const QString uri = TOTPEngine::build_uri(s, account, issuer);
            // The secret as the URI carries it: upper case, without padding.
            cli::printLine(QString(s).remove(u'=').toUpper());
            cli::printLine(uri);
        }
    } catch (const std::invalid_argument& e) {
        return cli::usageError(QString::fromUtf8(e.what()));
    }
    return cli::kOk;
}

int run_presets(const QStringList& args) {
    const QString command = QStringLiteral("presets");
    cli::OptionParser p(command);
    p.flag(QStringLiteral("--json"));
    // nullptr leaves --count undeclared for this command.
    if (const auto status = parseCommon(p, args, command, kPresetsUsage, nullptr))
        return *status;
    const bool json = p.has(QStringLiteral("--json"));
    // The text form spells booleans as true and false, the same words the JSON form uses.
    const auto yesNo = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // Lines come out in the order ComplianceManager::presets() gives them, one line per preset.
    for (const auto& [name, r] : ComplianceManager::presets()) {
        if (json) {
            const QJsonObject o{{"name", name},     {"length", r.length}, {"upper", r.upper},
                                {"lower", r.lower}, {"nums", r.nums},     {"syms", r.syms},
                                {"min_n", r.min_n}, {"min_s", r.min_s}};
            // Compact output keeps each JSON object on one line, so the output can be read line by
            // line.
            cli::printLine(QJsonDocument(o).toJson(QJsonDocument::Compact));
        } else {
            cli::printLine(QStringList{name, QString::number(r.length), yesNo(r.upper),
                                       yesNo(r.lower), yesNo(r.nums), yesNo(r.syms),
                                       QString::number(r.min_n), QString::number(r.min_s)}
                               .join(u'\t'));
        }
    }
    return cli::kOk;
}
