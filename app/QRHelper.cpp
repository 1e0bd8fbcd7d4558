/*
 * Turns a text into a QR symbol. render_image encodes the text as UTF-8 bytes and paints each dark
 * module as a 10x10 block of a one-bit image with a 4-module white border, throwing
 * std::runtime_error on any failure. generate_pixmap first checks the start-up flag, then converts
 * and scales that image, and turns any exception into a logged empty result, so callers only ever
 * see a pixmap or nothing.
 */
#include "QRHelper.h"

#include "AppInfo.h"

#include <QDebug>
#include <QImage>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <memory>
#include <qrencode.h>
#include <stdexcept>

namespace {

constexpr int kPixelsPerModule = 10;
constexpr int kQuietZoneModules = 4;

struct QRcodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QImage QRHelper::render_image(const QString& uri) {
    const QByteArray utf8 = uri.toUtf8();
    // The encoder takes a C string, which would end at an embedded NUL, so such a text is rejected
    // rather than encoded in part.
    if (utf8.contains('\0'))
        throw std::runtime_error("the text contains a NUL character");
    // errno is cleared first so that a nonzero value after a failed encode belongs to this call;
    // the code reads ERANGE as a text too long for any version.
    errno = 0;
    // Version 0 lets the encoder pick the smallest version that holds the text.
    std::unique_ptr<QRcode, QRcodeDeleter> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (!code) {
        const int err = errno;
        if (err == ERANGE)
            throw std::runtime_error("data too long for a QR code");
        throw std::runtime_error(err != 0 ? std::strerror(err) : "QR encoding failed");
    }

    const int modules = code->width;
    // Example: a 21-module symbol gives (21 + 2 * 4) * 10 = 290 pixels per side.
    const int side = (modules + 2 * kQuietZoneModules) * kPixelsPerModule;
    QImage image(side, side, QImage::Format_Mono);
    if (image.isNull())
        throw std::runtime_error("cannot allocate the QR image");
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Colour index 0 is white, so filling with 0 makes the whole image, quiet zone included, white
    // before any dark module is drawn.
    image.fill(0);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Only the low bit of each module byte marks it dark; the other bits of the byte are
            // ignored.
            if ((code->data[y * modules + x] & 1) == 0)
                continue;
            const int px = (x + kQuietZoneModules) * kPixelsPerModule;
            const int py = (y + kQuietZoneModules) * kPixelsPerModule;
            for (int dy = 0; dy < kPixelsPerModule; ++dy)
                for (int dx = 0; dx < kPixelsPerModule; ++dx)
                    image.setPixel(px + dx, py + dy, 1);
        }
    }
    return image;
}

std::optional<QPixmap> QRHelper::generate_pixmap(const QString& uri, int size) {
    if (!HAS_QRCODE)
        return std::nullopt;
    try {
        const QPixmap pixmap = QPixmap::fromImage(render_image(uri));
        if (pixmap.isNull())
            throw std::runtime_error("cannot convert the QR image");
        const QPixmap scaled =
            pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (scaled.isNull())
            throw std::runtime_error("cannot scale the QR image");
        return scaled;
    } catch (const std::exception& e) {
        qCritical().noquote() << "Fallo al generar QR: " + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}
