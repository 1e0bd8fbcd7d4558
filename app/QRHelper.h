#pragma once

#include <QPixmap>
#include <QString>
#include <optional>

// Draws provisioning URIs as QR codes (error-correction level M, smallest version that
// holds the text, 10 pixels per module, 4-module quiet zone, black on white).
class QRHelper {
public:
    // None when HAS_QRCODE is false. Otherwise the QR code of `uri` scaled to `size` x `size`
    // pixels without smoothing, or none when it cannot be drawn (for example a text too long for
    // the largest version); the failure is logged.
    static std::optional<QPixmap> generate_pixmap(const QString& uri, int size = 200);

    // The unscaled symbol image: (modules + 8) x 10 pixels square, one bit per pixel.
    // Throws std::runtime_error when the text cannot be encoded.
    static QImage render_image(const QString& uri);
};
