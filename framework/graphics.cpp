// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/graphics.h"

#include "framework/picturefile.h"

#include <QBuffer>
#include <QResource>
#include <QImageReader>
#include <QPainter>

#include <map>

namespace {

// One 8 x 8 tile of a hatch, its lines in colour on white: filling with it
// takes one pass where a white fill and a pattern fill take two.
const QBrush& HatchTile(const QColor& colour, TBrushStyle style) {
    static std::map<std::pair<QRgb, TBrushStyle>, QBrush> tiles;
    auto tile = tiles.find({colour.rgb(), style});
    if (tile == tiles.end()) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(image.rect(),
                         QBrush(colour, style == TBrushStyle::bsCross ? Qt::CrossPattern : Qt::DiagCrossPattern));
        painter.end();
        tile = tiles.emplace(std::pair(colour.rgb(), style), QBrush(image)).first;
    }
    return tile->second;
}

} // namespace

void PaintWindowBackground(QPainter& painter, const QRect& area, const QColor& colour, TBrushStyle style,
                           QPoint origin) {
    if (style == TBrushStyle::bsSolid) {
        painter.fillRect(area, colour);
        return;
    }
    const QPoint oldOrigin = painter.brushOrigin();
    painter.setBrushOrigin(origin);
    painter.fillRect(area, HatchTile(colour, style));
    painter.setBrushOrigin(oldOrigin);
}

QFont TFont::ToQFont() const {
    QFont font(Name);
    font.setPixelSize(Height);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    return font;
}

void InstallFontSubstitutions() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Microsoft Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("MS Reference Sans Serif", "DejaVu Sans");
    QFont::insertSubstitution("Monotype Corsiva", "Z003");
}

void TPicture::LoadFromFile(const std::string& composedPath) { Replace(LoadPictureFile(composedPath)); }

void TPicture::SetBuiltIn(const char* resourcePath) {
    image_ = QImage();
    builtIn_ = QString::fromUtf8(resourcePath);
    builtInSize_ = QSize();
    Changed();
}

void TPicture::Assign(const QImage& image) { Replace(image); }

void TPicture::Replace(QImage image) {
    image_ = std::move(image);
    builtIn_.clear();
    builtInSize_ = QSize();
    Changed();
}

void TPicture::Changed() {
    ++generation_;
    if (OnChange) OnChange();
}

bool TPicture::Empty() const { return builtIn_.isEmpty() && image_.isNull(); }

namespace {

// The resource's bytes where the program carries them, not copied: reading a
// picture's size then touches its header alone.
QByteArray ResourceBytes(const QString& path) {
    const QResource resource(path);
    if (resource.compressionAlgorithm() != QResource::NoCompression) return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}

std::string FormatOf(const QString& path) { return path.section('.', -1).toLower().toStdString(); }

// Built-in pictures are JPEG (decoded like data files) or lossless PNG, which
// Qt's own reader handles. They are sized and decoded while windows are drawn,
// where no failure may escape: one that cannot be read shows as no picture.
QSize BuiltInSize(const QString& path) {
    const QByteArray bytes = ResourceBytes(path);
    const std::string format = FormatOf(path);
    if (format == "png") {
        QBuffer buffer;
        buffer.setData(bytes);
        return QImageReader(&buffer, "png").size();
    }
    try {
        return PictureSize(bytes, format);
    } catch (const PictureError&) {
        return {};
    }
}

QImage DecodeBuiltIn(const QString& path) {
    const QByteArray bytes = ResourceBytes(path);
    const std::string format = FormatOf(path);
    if (format == "png") return QImage::fromData(bytes, "png");
    try {
        return DecodePicture(bytes, format);
    } catch (const PictureError&) {
        return {};
    }
}

} // namespace

QSize TPicture::Size() const {
    if (builtIn_.isEmpty()) return image_.size();
    if (!builtInSize_.isValid()) builtInSize_ = BuiltInSize(builtIn_);
    return builtInSize_;
}

bool TPicture::Opaque() const {
    if (!builtIn_.isEmpty() && image_.isNull()) return FormatOf(builtIn_) == "jpg";
    return !image_.hasAlphaChannel();
}

const QImage& TPicture::Image() const {
    if (!builtIn_.isEmpty() && image_.isNull()) image_ = DecodeBuiltIn(builtIn_);
    return image_;
}
