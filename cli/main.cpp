// vellinor-cli: the generation and protection core for scripts.
#include "CliCommon.h"
#include "Commands.h"
#include "common/Logging.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {

// One dispatch row: the word after the program name, the handler that receives the remaining
// arguments, and its line in the help listing.
struct Command {
    const char* name;
    int (*run)(const QStringList&);
    const char* summary;
};

// The order here is the order of the help listing. Matching in main is exact and case-sensitive.
constexpr Command kCommands[] = {
    {"password", run_password, "generate passwords under constraints or a compliance preset"},
    {"passphrase", run_passphrase, "generate Diceware passphrases"},
    {"username", run_username, "generate usernames (word, email, alias)"},
    {"token", run_token, "generate API tokens (urlsafe, hex, uuid, bearer)"},
    {"totp", run_totp, "create a TOTP secret and its otpauth URI"},
    {"presets", run_presets, "list the compliance presets"},
    {"strength", run_strength, "rate passwords read from standard input, one per line"},
    {"vault", run_vault, "export a text to an encrypted vault document, or import one"},
    {"hibp", run_hibp, "check a password from standard input against Pwned Passwords"},
};

void printHelp() {
    std::printf("Usage: vellinor-cli <command> [options]\n"
                "       vellinor-cli --help | --version\n\n"
                "Commands:\n");
    for (const Command& c : kCommands)
        std::printf("  %-11s %s\n", c.name, c.summary);
    std::printf("\nRun 'vellinor-cli <command> --help' for the options of a command.\n"
                "Secrets are read from standard input or a file, never from the command line.\n"
                "Exit status: 0 success, 1 the operation failed, 2 bad usage or bad input.\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLINOR_VERSION));
    // Log output is directed to standard error, which leaves standard output for command results
    // only.
    Logging::install(stderr);

    // arguments() puts the program path at index 0, so the command is at 1 and its options start
    // at 2.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return cli::usageError(QStringLiteral("missing command (see --help)"));
    const QString command = args.at(1);
    // The global --help and --version are recognised only in the command position. After a
    // command, they go to that command's own parsing.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        printHelp();
        return cli::kOk;
    }
    if (command == QLatin1String("--version")) {
        std::printf("vellinor-cli %s\n", VELLINOR_VERSION);
        return cli::kOk;
    }
    for (const Command& c : kCommands) {
        if (command == QLatin1String(c.name))
            return c.run(args.mid(2));
    }
    return cli::usageError(QStringLiteral("unknown command '%1' (see --help)").arg(command));
}
