#pragma once

#include <QString>
#include <memory>

class Fernet;

// The local symmetric key: "secret.key" in the per-user configuration directory
// ($XDG_CONFIG_HOME, or ~/.config when it is unset or blank, followed by "Vellinor").
class CryptoManager {
public:
    // Reads the key file, or on first use creates it (mode 0600, 44 characters, no line
    // break, written whole or not at all), and returns a Fernet cipher on the key.
    // A key file that cannot be read or written or holds no valid key: logs
    // "Error crítico al gestionar la clave: <error>" (ERROR) and throws std::runtime_error
    // "No se puede inicializar la clave de cifrado local en '<path>'. Verifica los permisos
    // del directorio de configuración. Error: <error>" with the original error nested
    // (std::throw_with_nested). A configuration directory that cannot be created throws
    // std::filesystem::filesystem_error, not logged.
    static std::shared_ptr<Fernet> get_cipher_suite();

    // The per-user configuration directory of the application.
    static QString config_dir();
};
