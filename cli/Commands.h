#pragma once

#include <QStringList>

// Each sub-command gets its own arguments (without the program and command names) and
// returns the exit status: 0 success, 1 the operation failed, 2 bad usage or bad input.
int run_strength(const QStringList& args);
int run_password(const QStringList& args);
int run_passphrase(const QStringList& args);
int run_username(const QStringList& args);
int run_token(const QStringList& args);
int run_totp(const QStringList& args);
int run_presets(const QStringList& args);
int run_vault(const QStringList& args);
int run_hibp(const QStringList& args);
