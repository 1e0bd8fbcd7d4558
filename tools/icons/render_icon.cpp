// Draws the application image: a white shield with a keyhole on a blue rounded square.
// Each size is drawn on its own pixel grid (not scaled down from a large image), so the
// small sizes stay sharp. Writes <out>/vellinor.png (256 px) and <out>/vellinor.ico
// (16, 32, 48 and 256 px, PNG-compressed entries).
//
//   vellinor_render_icon <output directory>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cstdio>

namespace {

QImage draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // Background: rounded square, blue gradient, one-pixel darker rim at small sizes.
    const qreal margin = size <= 16 ? 0.5 : s * 0.03;
    const QRectF box(margin, margin, s - 2 * margin, s - 2 * margin);
    QLinearGradient bg(box.topLeft(), box.bottomRight());
    bg.setColorAt(0.0, QColor("#3d8bfd"));
    bg.setColorAt(1.0, QColor("#0a4fc2"));
    p.setPen(size <= 32 ? QPen(QColor("#083b91"), 1.0) : Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(box, s * 0.2, s * 0.2);

    // Shield.
    const qreal cx = s / 2;
    const qreal top = s * 0.17, bottom = s * 0.86, half = s * 0.30;
    QPainterPath shield;
    shield.moveTo(cx, top);
    shield.cubicTo(cx + half * 0.55, top + s * 0.06, cx + half, top + s * 0.06, cx + half,
                   top + s * 0.06);
    shield.lineTo(cx + half, s * 0.47);
    shield.cubicTo(cx + half, s * 0.66, cx + half * 0.45, s * 0.79, cx, bottom);
    shield.cubicTo(cx - half * 0.45, s * 0.79, cx - half, s * 0.66, cx - half, s * 0.47);
    shield.lineTo(cx - half, top + s * 0.06);
    shield.cubicTo(cx - half, top + s * 0.06, cx - half * 0.55, top + s * 0.06, cx, top);
    shield.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#ffffff"));
    p.drawPath(shield);

    // Keyhole: a circle and a tapering slot, in the background's dark blue.
    p.setBrush(QColor("#0a3d91"));
    const qreal r = qMax<qreal>(s * 0.085, 1.6);
    const QPointF hole(cx, s * 0.44);
    p.drawEllipse(hole, r, r);
    QPainterPath slot;
    const qreal w_top = qMax<qreal>(s * 0.045, 0.9), w_bottom = qMax<qreal>(s * 0.075, 1.4);
    slot.moveTo(cx - w_top, hole.y());
    slot.lineTo(cx + w_top, hole.y());
    slot.lineTo(cx + w_bottom, s * 0.64);
    slot.lineTo(cx - w_bottom, s * 0.64);
    slot.closeSubpath();
    p.drawPath(slot);
    p.end();
    return image;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// ICO container with PNG-compressed entries (readable by Windows Vista and later, by
// Qt's ico plug-in and by the usual Linux tools).
QByteArray ico(const QList<int>& sizes) {
    QList<QByteArray> images;
    for (int size : sizes)
        images.append(png(draw(size)));
    QByteArray out;
    const auto u16 = [&out](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 2);
    };
    const auto u32 = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 4);
    };
    u16(0);
    u16(1);
    u16(static_cast<quint16>(sizes.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append('\0'); // no palette
        out.append('\0');
        u16(1);  // planes
        u16(32); // bits per pixel
        u32(static_cast<quint32>(images[i].size()));
        u32(offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--preview") {
        // A sheet of the small sizes magnified eight times, for a visual check.
        QImage sheet(8 * (16 + 32 + 48) + 40, 8 * 48 + 20, QImage::Format_ARGB32);
        sheet.fill(QColor("#808080"));
        QPainter p(&sheet);
        int x = 10;
        for (int size : {16, 32, 48}) {
            p.drawImage(QRect(x, 10, size * 8, size * 8), draw(size));
            x += size * 8 + 10;
        }
        p.end();
        return sheet.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc != 2) {
        std::fputs("usage: vellinor_render_icon <output directory> | --preview <file.png>\n",
                   stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!draw(256).save(out.filePath("vellinor.png"), "PNG")) {
        std::fputs("cannot write vellinor.png\n", stderr);
        return 1;
    }
    QFile file(out.filePath("vellinor.ico"));
    if (!file.open(QIODevice::WriteOnly) || file.write(ico({16, 32, 48, 256})) < 0) {
        std::fputs("cannot write vellinor.ico\n", stderr);
        return 1;
    }
    return 0;
}
