#include "framework/picturefile.h"

#include "framework/bitmapdecoder.h"
#include "framework/filebytes.h"
#include "framework/jpegdecoder.h"

#include "exercise/datafiles.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

enum class PictureKind { Bitmap, Jpeg };

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The decoder an extension (without its dot) names, letter case aside.
PictureKind KindOf(std::string_view extension) {
    if (EqualIgnoringCase(extension, "bmp")) return PictureKind::Bitmap;
    if (EqualIgnoringCase(extension, "jpg") || EqualIgnoringCase(extension, "jpeg")) return PictureKind::Jpeg;
    throw PictureError("Unknown picture file extension (." + std::string(extension) + ")");
}

// What follows the last dot of the path's last name, as written; empty when
// that name has no dot.
std::string_view ExtensionOf(std::string_view path) {
    const auto separator = path.find_last_of("\\/");
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// Every picture the decoders accept fits in this many bytes (at most four
// bytes a pixel, plus headers); reading stops there.
constexpr qsizetype MaxFileBytes = MaxPicturePixels * 8;

QImage Decode(const QByteArray& bytes, PictureKind kind) {
    return kind == PictureKind::Bitmap ? DecodeBitmap(bytes) : DecodeJpeg(bytes);
}

// A picture loaded from a file and still held by some control.
struct LoadedPicture {
    QString path;
    qint64 size;
    QDateTime modified;
    QImage image;
};

// The same unchanged file loaded again (the course banner, which three windows
// load at start-up) shares the picture decoded before instead of decoding and
// holding it once more. A picture no control holds any more is forgotten.
std::vector<LoadedPicture>& LoadedPictures() {
    static std::vector<LoadedPicture> loaded;
    std::erase_if(loaded, [](const LoadedPicture& picture) { return picture.image.isDetached(); });
    return loaded;
}

}  // namespace

QImage LoadPictureFile(const std::string& composedPath) {
    const PictureKind kind = KindOf(ExtensionOf(composedPath));
    const std::string native = NativePath(composedPath);
    const QFileInfo file(QString::fromStdString(native));
    auto& loaded = LoadedPictures();
    if (file.isFile()) {
        for (const LoadedPicture& picture : loaded)
            if (picture.path == file.absoluteFilePath() && picture.size == file.size() &&
                picture.modified == file.lastModified())
                return picture.image;
    }
    const QImage image = Decode(ReadFileBytes(native, MaxFileBytes), kind);
    if (file.isFile()) loaded.push_back({file.absoluteFilePath(), file.size(), file.lastModified(), image});
    return image;
}

QImage DecodePicture(const QByteArray& bytes, std::string_view format) { return Decode(bytes, KindOf(format)); }

QSize PictureSize(const QByteArray& bytes, std::string_view format) {
    return KindOf(format) == PictureKind::Bitmap ? BitmapSize(bytes) : JpegSize(bytes);
}
