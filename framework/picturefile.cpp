#include "framework/picturefile.h"

#include "framework/bitmapdecoder.h"
#include "framework/filebytes.h"
#include "framework/jpegdecoder.h"

#include "exercise/datafiles.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// How much of a file is read: a bitmap's headers tell how many bytes it takes,
// a JPEG is read up to MaxFileBytes; a file whose first bytes start no picture
// of its kind fails with the decoder's message before the rest is read, so
// even a huge one costs next to nothing.
HeadJudge FileJudge(PictureKind kind) {
    constexpr qsizetype HeadBytes = 4096;  // more than a bitmap's headers
    if (kind == PictureKind::Bitmap)
        return {HeadBytes, [](const QByteArray& head) { return BitmapFileBytes(head, MaxFileBytes); }};
    return {HeadBytes, [](const QByteArray& head) {
                CheckJpegStart(head);
                return MaxFileBytes;
            }};
}

// The name a file is known by: its full path, in small letters where the file
// system ignores letter case (Windows), so that the same file named in other
// letters is known again.
QString FileKey(const QFileInfo& file) {
#ifdef _WIN32
    return file.absoluteFilePath().toLower();
#else
    return file.absoluteFilePath();
#endif
}

// What decoding an unchanged file gave: its picture while some control still
// holds it, or the message it failed with.
struct LoadedPicture {
    QString key;
    qint64 size;
    QDateTime modified;
    QImage image;
    std::optional<std::string> failure;

    bool IsOf(const QFileInfo& file) const {
        return key == FileKey(file) && size == file.size() && modified == file.lastModified();
    }
};

// The same unchanged file loaded again (the course banner, which three windows
// load at start-up) shares the picture decoded before instead of decoding and
// holding it once more, or fails at once as it did before. A picture no
// control holds any more is forgotten.
std::vector<LoadedPicture>& LoadedPictures() {
    static std::vector<LoadedPicture> loaded;
    std::erase_if(loaded, [](const LoadedPicture& picture) { return !picture.failure && picture.image.isDetached(); });
    return loaded;
}

// Keeps what decoding the file gave, in place of what an older version of it gave.
void Remember(std::vector<LoadedPicture>& loaded, const QFileInfo& file, const QImage& image,
              std::optional<std::string> failure) {
    const QString key = FileKey(file);
    std::erase_if(loaded, [&](const LoadedPicture& picture) { return picture.key == key; });
    loaded.push_back({key, file.size(), file.lastModified(), image, std::move(failure)});
}

}  // namespace

QImage LoadPictureFile(const std::string& composedPath) {
    const PictureKind kind = KindOf(ExtensionOf(composedPath));
    const std::string native = NativePath(composedPath);
    const QFileInfo file(QString::fromStdString(native));
    auto& loaded = LoadedPictures();
    if (file.isFile()) {
        const auto known = std::ranges::find_if(loaded, [&](const LoadedPicture& picture) { return picture.IsOf(file); });
        if (known != loaded.end()) {
            if (known->failure) throw PictureError(*known->failure);
            return known->image;
        }
    }
    const QByteArray bytes = ReadFileBytes(native, MaxFileBytes, FileJudge(kind));
    try {
        const QImage image = Decode(bytes, kind);
        if (file.isFile()) Remember(loaded, file, image, std::nullopt);
        return image;
    } catch (const PictureError& error) {
        if (file.isFile()) Remember(loaded, file, QImage(), error.Message);
        throw;
    }
}

QImage DecodePicture(const QByteArray& bytes, std::string_view format) { return Decode(bytes, KindOf(format)); }

QSize PictureSize(const QByteArray& bytes, std::string_view format) {
    return KindOf(format) == PictureKind::Bitmap ? BitmapSize(bytes) : JpegSize(bytes);
}
