#pragma once

#include <QString>

// Values fixed for the whole run of the window.
namespace AppInfo {

inline constexpr char VERSION[] = "1.0.4";

// Addresses opened from the about box and from the help menu.
inline constexpr char WEBSITE_URL[] = "https://github.com/vellinor/vellinor";
inline constexpr char DOCUMENTATION_URL[] = "https://github.com/vellinor/vellinor/wiki";

} // namespace AppInfo

// Whether QR codes can be drawn; determined once at start-up by
// detect_optional_libraries() (an encoder that does not work only clears the flag).
// Its Argon2 counterpart, HAS_ARGON2, comes with the vault (crypto_vault/VaultExporter.h).
extern bool HAS_QRCODE;

void detect_optional_libraries();

// Registers the compiled-in resource collection r19 (the application image under
// "/icons"). Safe to call more than once.
void register_app_resources();

// The help text of "-h" / "--help": seven lines, two of them empty.
QString help_text();
