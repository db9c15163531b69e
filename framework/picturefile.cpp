// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/picturefile.h"

#include "framework/bitmapdecoder.h"
#include "framework/filebytes.h"
#include "framework/jpegdecoder.h"

#include "exercise/datafiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <cctype>
#include <future>
#include <memory>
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
std::optional<PictureKind> KindNamed(std::string_view extension) {
    if (EqualIgnoringCase(extension, "bmp")) return PictureKind::Bitmap;
    if (EqualIgnoringCase(extension, "jpg") || EqualIgnoringCase(extension, "jpeg")) return PictureKind::Jpeg;
    return std::nullopt;
}

PictureKind KindOf(std::string_view extension) {
    if (const auto kind = KindNamed(extension)) return *kind;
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

// A file whose first bytes start no picture of its kind fails with the
// decoder's message before the rest is read, so even a huge one costs next to
// nothing: a bitmap's headers tell how many bytes it takes, a JPEG is read up
// to MaxFileBytes.
QImage DecodeFile(const std::string& native, PictureKind kind) {
    if (kind == PictureKind::Bitmap) {
        FileReader file(native);
        return DecodeBitmapFile(file, MaxFileBytes);
    }
    constexpr qsizetype HeadBytes = 4096;
    const HeadJudge judge{HeadBytes, [](const QByteArray& head) {
                              CheckJpegStart(head);
                              return MaxFileBytes;
                          }};
    return DecodeJpeg(ReadFileBytes(native, MaxFileBytes, judge));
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

// A file being decoded ahead of its load, on a thread of Qt's pool. The
// worker notes what the file was before it reads it, the same way a load
// does, and the load takes the picture only if the file is still that file.
struct PrefetchedPicture {
    QString path;  // absolute, read by the worker
    QString key;   // FileKey of path
    // Written by the worker before it reads the file; read once decoded is ready.
    bool isFile = false;
    qint64 size = 0;
    QDateTime modified;
    std::promise<QImage> promise;
    std::future<QImage> decoded = promise.get_future();

    bool IsOf(const QFileInfo& file) const {
        return isFile && key == FileKey(file) && size == file.size() && modified == file.lastModified();
    }
};

// The files being decoded ahead, latest last; only the main thread touches the list.
std::vector<std::shared_ptr<PrefetchedPicture>>& Prefetched() {
    static std::vector<std::shared_ptr<PrefetchedPicture>> prefetched;
    return prefetched;
}

// More are not kept: a prefetched picture that no window asked for is dropped
// once newer ones come.
constexpr std::size_t MaxPrefetched = 8;

// The decoding of file started ahead, if it is of the file as it is now:
// waits for it and gives it, to be taken with get(); else an invalid future.
std::future<QImage> TakePrefetched(const QFileInfo& file) {
    auto& prefetched = Prefetched();
    const auto found = std::ranges::find_if(
        prefetched, [&, key = FileKey(file)](const auto& picture) { return picture->key == key; });
    if (found == prefetched.end()) return {};
    const std::shared_ptr<PrefetchedPicture> picture = *found;
    prefetched.erase(found);
    picture->decoded.wait();
    if (!file.isFile() || !picture->IsOf(file)) return {};
    return std::move(picture->decoded);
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
    std::future<QImage> prefetched = TakePrefetched(file);
    try {
        const QImage image = prefetched.valid() ? prefetched.get() : DecodeFile(native, kind);
        if (file.isFile()) Remember(loaded, file, image, std::nullopt);
        return image;
    } catch (const CannotOpenFile&) {
        throw;  // the file may be readable next time, unchanged as it is
    } catch (const PictureError& error) {
        if (file.isFile()) Remember(loaded, file, QImage(), error.Message);
        throw;
    }
}

namespace {

// Starts decoding one file ahead, unless it is being decoded or was decoded.
void Prefetch(const std::string& composedPath, const QByteArray& workingFolder) {
    const std::optional<PictureKind> kind = KindNamed(ExtensionOf(composedPath));
    std::string native = NativePath(composedPath);
    if (!kind || native.empty() || workingFolder.isEmpty()) return;
    // Absolute, so that the worker reads the file meant whatever the working
    // folder is by the time it runs.
    if (QDir::isRelativePath(QFile::decodeName(QByteArray::fromStdString(native))))
        native = workingFolder.toStdString() + '/' + native;
    const QString path = QFileInfo(QFile::decodeName(QByteArray::fromStdString(native))).absoluteFilePath();
    auto& prefetched = Prefetched();
    const QString key = FileKey(QFileInfo(path));
    if (std::ranges::any_of(prefetched, [&](const auto& picture) { return picture->key == key; })) return;
    if (std::ranges::any_of(LoadedPictures(), [&](const LoadedPicture& picture) { return picture.key == key; }))
        return;

    auto picture = std::make_shared<PrefetchedPicture>();
    picture->path = path;
    picture->key = key;
    prefetched.push_back(picture);
    QThreadPool::globalInstance()->start([picture, native, kind = *kind] {
        const QFileInfo file(picture->path);
        picture->isFile = file.isFile();
        picture->size = file.size();
        picture->modified = file.lastModified();
        try {
            picture->promise.set_value(DecodeFile(native, kind));
        } catch (...) {
            picture->promise.set_exception(std::current_exception());
        }
    });
}

}  // namespace

void PrefetchPictureFiles(const std::vector<std::string>& composedPaths) {
    const QByteArray workingFolder = QFile::encodeName(QDir::currentPath());
    for (const std::string& composedPath : composedPaths) {
        try {
            Prefetch(composedPath, workingFolder);
        } catch (const std::exception&) {
            // Not decoded ahead: the load will meet the failure and report it.
        }
    }
    auto& prefetched = Prefetched();
    if (prefetched.size() > MaxPrefetched)
        prefetched.erase(prefetched.begin(), prefetched.end() - std::ptrdiff_t(MaxPrefetched));
}

void DropPrefetchedPictures() { Prefetched().clear(); }

QImage DecodePicture(const QByteArray& bytes, std::string_view format) { return Decode(bytes, KindOf(format)); }

QSize PictureSize(const QByteArray& bytes, std::string_view format) {
    return KindOf(format) == PictureKind::Bitmap ? BitmapSize(bytes) : JpegSize(bytes);
}
