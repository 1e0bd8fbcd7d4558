#include "CliCommon.h"
#include "Commands.h"

int run_password(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
int run_passphrase(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
int run_username(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
int run_token(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
int run_totp(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
int run_presets(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
