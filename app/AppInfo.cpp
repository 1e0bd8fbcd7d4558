/*
 * Probes the QR encoder once at start-up, registers the compiled-in resource collection at most
 * once per process, and supplies the text printed for the help options.
 */
#include "AppInfo.h"

#include <QtGlobal>
#include <qrencode.h>

bool HAS_QRCODE = false;

void detect_optional_libraries() {
    // The encoder counts as usable when one minimal call succeeds.
    QRcode* code = QRcode_encodeString("vellinor", 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    HAS_QRCODE = code != nullptr;
    QRcode_free(code);
}

static void init_r19() {
    Q_INIT_RESOURCE(r19);
}

void register_app_resources() {
    // The function-local static runs init_r19 only on the first call; C++ initialises it once even
    // with concurrent callers, so later calls do nothing.
    static const bool registered = (init_r19(), true);
    Q_UNUSED(registered);
}

QString help_text() {
    return QStringLiteral("Vellinor - Generador y validador de contraseñas criptográficas\n"
                          "\nUso:\n"
                          "  vellinor             Inicia la aplicación gráfica\n"
                          "  vellinor-cli         Inicia la interfaz de línea de comandos (CLI)\n"
                          "\nPara ver las opciones de la CLI, ejecuta: vellinor-cli --help\n");
}
