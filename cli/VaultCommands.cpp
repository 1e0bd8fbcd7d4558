#include "CliCommon.h"
#include "Commands.h"

int run_vault(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
int run_hibp(const QStringList&) { return cli::fail(cli::kFailed, "not available yet"); }
