// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/graphics.h"

#include "framework/picturefile.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QResource>
#include <QImageReader>
#include <QPainter>

#include <map>
#include <system_error>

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

FontListReadAhead::FontListReadAhead() {
    try {
        // The font database is shared by all threads and guards itself; the
        // fonts loaded from it are each thread's own, so only the list is read.
        reader_ = std::thread([] { QFontDatabase::families(); });
    } catch (const std::system_error&) {
    }
}

FontListReadAhead::~FontListReadAhead() {
    if (reader_.joinable()) reader_.join();
}

void InstallFontSubstitutions() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Microsoft Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("MS Reference Sans Serif", "DejaVu Sans");
    QFont::insertSubstitution("Monotype Corsiva", "Z003");
    // Formula characters (√ ∈ ℤ) that the face lacks come from the next one:
    // DejaVu Sans where there is no Segoe UI, Cambria Math beside it on Windows.
    QFont::insertSubstitutions("Segoe UI", {"DejaVu Sans", "Cambria Math"});
}

void TPicture::LoadFromFile(const std::string& composedPath) {
    Replace(LoadPictureFile(composedPath, DrawnIn ? DrawnIn() : DrawnArea()));
}

void TPicture::SetBuiltIn(const char* resourcePath) {
    file_ = {};
    builtIn_ = QString::fromUtf8(resourcePath);
    builtInSize_ = QSize();
    Changed();
}

void TPicture::Assign(const QImage& image) { Replace({image, image.size(), {}}); }

void TPicture::Replace(FilePicture picture) {
    file_ = std::move(picture);
    builtIn_.clear();
    builtInSize_ = QSize();
    Changed();
}

void TPicture::Changed() {
    ++generation_;
    if (OnChange) OnChange();
}

bool TPicture::Empty() const { return builtIn_.isEmpty() && file_.Image.isNull(); }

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
    if (builtIn_.isEmpty()) return file_.FullSize;
    if (!builtInSize_.isValid()) builtInSize_ = BuiltInSize(builtIn_);
    return builtInSize_;
}

bool TPicture::Opaque() const {
    if (!builtIn_.isEmpty() && file_.Image.isNull()) return FormatOf(builtIn_) == "jpg";
    return !file_.Image.hasAlphaChannel();
}

const QImage& TPicture::Image() const {
    if (!builtIn_.isEmpty() && file_.Image.isNull()) file_.Image = DecodeBuiltIn(builtIn_);
    return file_.Image;
}

const QImage& TPicture::ImageFor(const DrawnArea& area) const {
    // A built-in JPEG, like a file's, is decoded only as large as it is drawn.
    if (!builtIn_.isEmpty() && file_.Image.isNull() && FormatOf(builtIn_) == "jpg")
        file_ = {QImage(), Size(), ResourceBytes(builtIn_)};
    try {
        file_ = CoverArea(file_, area);
    } catch (const PictureError&) {
        // Drawn from the smaller picture, scaled up.
    }
    return Image();
}
