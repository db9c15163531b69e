// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/picturefile.h"

#include "framework/bitmapdecoder.h"
#include "framework/filebytes.h"
#include "framework/jpegdecoder.h"

#include "exercise/datafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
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

// A JPEG's bytes decoded for the area; the bytes are kept while the picture
// is smaller than it is.
FilePicture DecodeJpegFor(const QByteArray& bytes, const DrawnArea& area, const StopFlag* stop = nullptr) {
    FilePicture picture{DecodeJpeg(bytes, stop, area), JpegSize(bytes), bytes};
    if (picture.Image.size() == picture.FullSize) picture.Jpeg.clear();
    return picture;
}

// A file whose first bytes start no picture of its kind fails with the
// decoder's message before the rest is read, so even a huge one costs next to
// nothing: a bitmap's headers tell how many bytes it takes, a JPEG is read up
// to MaxFileBytes. Throws DecodingStopped once stop is set.
FilePicture DecodeFile(const std::string& native, PictureKind kind, const DrawnArea& area,
                       const StopFlag* stop = nullptr) {
    if (kind == PictureKind::Bitmap) {
        FileReader file(native);
        QImage image = DecodeBitmapFile(file, MaxFileBytes, stop);
        const QSize size = image.size();
        return {std::move(image), size, {}};
    }
    constexpr qsizetype HeadBytes = 4096;
    const HeadJudge judge{HeadBytes, [](const QByteArray& head) {
                              CheckJpegStart(head);
                              return MaxFileBytes;
                          }};
    return DecodeJpegFor(ReadFileBytes(native, MaxFileBytes, judge), area, stop);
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

// What decoding a file gave while it was the file identified: its picture
// while some control still holds it, or the message it failed with.
struct LoadedPicture {
    QString key;
    FileIdentity identity;
    FilePicture picture;
    std::optional<std::string> failure;
};

// The same unchanged file loaded again (the course banner, which three windows
// load at start-up) shares the picture decoded before instead of decoding and
// holding it once more, or fails at once as it did before. A picture no
// control holds any more is forgotten.
std::vector<LoadedPicture>& LoadedPictures() {
    static std::vector<LoadedPicture> loaded;
    std::erase_if(loaded,
                  [](const LoadedPicture& known) { return !known.failure && known.picture.Image.isDetached(); });
    return loaded;
}

// Keeps what decoding the file gave, in place of what an older version of it gave.
void Remember(std::vector<LoadedPicture>& loaded, const QString& key, const FileIdentity& identity,
              const FilePicture& picture, std::optional<std::string> failure) {
    std::erase_if(loaded, [&](const LoadedPicture& known) { return known.key == key; });
    loaded.push_back({key, identity, picture, std::move(failure)});
}

// A file decoded ahead of its load. A thread decoding ahead decodes it only if
// it begins before a load or a drop withdraws the file: a load never waits
// for a decoding that has not begun (the threads may be busy with other files,
// or the system may have refused to start them), but decodes the file itself.
struct PrefetchedPicture {
    enum class Claim { Open, Decoding, Withdrawn };

    QString key;         // FileKey of native
    std::string native;  // absolute, so that the file meant is read whatever the working folder is by then
    PictureKind kind;
    DrawnArea area;
    Claim claim = Claim::Open;  // guarded by DecodingAhead::mutex
    StopFlag stop{false};       // set when the picture is dropped while it is being decoded
    // Written before decoded is ready: the file as it was before it was read;
    // nothing when there was no file, or when it could not be opened, since it
    // may open by the time of the load.
    std::optional<FileIdentity> identity;
    std::promise<FilePicture> promise;
    std::future<FilePicture> decoded = promise.get_future();
};

using PrefetchedPictures = std::vector<std::shared_ptr<PrefetchedPicture>>;

void StopDecodingAhead();

// The pictures decoded ahead and the threads that decode them, of the
// program's own: Qt's pool serves Qt's smooth scaling too, which the main
// thread waits for while it draws. Two threads: the two pictures an answer
// can lead to at once, and at start-up two pictures at a time beside the
// windows being built.
struct DecodingAhead {
    QThreadPool pool;
    PrefetchedPictures pending;  // neither taken by a load nor dropped; only the main thread touches the list
    std::mutex mutex;            // guards every picture's claim and the counts below
    std::condition_variable idle;
    int decoding = 0;   // pictures being decoded now
    int completed = 0;  // decodings run to their end, to a picture or a failure

    DecodingAhead() {
        pool.setMaxThreadCount(2);
        qAddPostRoutine(StopDecodingAhead);  // as the application object goes
    }
};

// Never destroyed: QThreadPool's destructor waits for every thread it tried to
// start, one that the system refused to start included, and so for ever.
// StopDecodingAhead waits at the end for the decoding under way instead.
DecodingAhead& Ahead() {
    static DecodingAhead* const ahead = new DecodingAhead;
    return *ahead;
}

// Withdraws the file from the threads decoding ahead unless its decoding has
// begun; true if withdrawn, false if a thread has it.
bool Withdraw(PrefetchedPicture& picture) {
    const std::lock_guard lock(Ahead().mutex);
    if (picture.claim == PrefetchedPicture::Claim::Open) picture.claim = PrefetchedPicture::Claim::Withdrawn;
    return picture.claim == PrefetchedPicture::Claim::Withdrawn;
}

// A picture no load will take: its decoding never begins, or stops.
void Drop(PrefetchedPicture& picture) {
    if (!Withdraw(picture)) picture.stop = true;
}

// On a thread decoding ahead.
void DecodeAhead(PrefetchedPicture& picture) {
    DecodingAhead& ahead = Ahead();
    {
        const std::lock_guard lock(ahead.mutex);
        if (picture.claim != PrefetchedPicture::Claim::Open) return;
        picture.claim = PrefetchedPicture::Claim::Decoding;
        ++ahead.decoding;
    }
    bool completed = true;
    try {
        picture.identity = IdentityOf(picture.native);
        picture.promise.set_value(DecodeFile(picture.native, picture.kind, picture.area, &picture.stop));
    } catch (const DecodingStopped&) {
        completed = false;
        picture.promise.set_exception(std::current_exception());
    } catch (const CannotOpenFile&) {
        picture.identity.reset();  // nothing a load may take
        picture.promise.set_exception(std::current_exception());
    } catch (...) {
        picture.promise.set_exception(std::current_exception());
    }
    const std::lock_guard lock(ahead.mutex);
    --ahead.decoding;
    if (completed) ++ahead.completed;
    ahead.idle.notify_all();
}

std::shared_ptr<PrefetchedPicture> TakeOut(PrefetchedPictures& pictures, const QString& key) {
    const auto found = std::ranges::find_if(pictures, [&](const auto& picture) { return picture->key == key; });
    if (found == pictures.end()) return nullptr;
    std::shared_ptr<PrefetchedPicture> picture = *found;
    pictures.erase(found);
    return picture;
}

// What decoding ahead gave for the file, to be taken with get(), if it is
// what a load alone would give now: the file was opened and read as it is
// now. Else an invalid future, and the load decodes the file itself.
std::future<FilePicture> TakePrefetched(const QString& key, const std::optional<FileIdentity>& identity) {
    const std::shared_ptr<PrefetchedPicture> picture = TakeOut(Ahead().pending, key);
    if (!picture || Withdraw(*picture)) return {};
    picture->decoded.wait();
    if (!picture->identity || picture->identity != identity) return {};
    return std::move(picture->decoded);
}

}  // namespace

FilePicture LoadPictureFile(const std::string& composedPath, const DrawnArea& area) {
    const PictureKind kind = KindOf(ExtensionOf(composedPath));
    const std::string native = NativePath(composedPath);
    const QString key = FileKey(QFileInfo(QString::fromStdString(native)));
    const std::optional<FileIdentity> identity = IdentityOf(native);
    auto& loaded = LoadedPictures();
    if (identity) {
        const auto known = std::ranges::find_if(
            loaded, [&](const LoadedPicture& picture) { return picture.key == key && picture.identity == *identity; });
        if (known != loaded.end()) {
            if (known->failure) throw PictureError(*known->failure);
            const FilePicture picture = CoverArea(known->picture, area);
            if (picture.Image.size() != known->picture.Image.size()) known->picture = picture;
            return picture;
        }
    }
    std::future<FilePicture> prefetched = TakePrefetched(key, identity);
    try {
        const FilePicture picture =
            prefetched.valid() ? CoverArea(prefetched.get(), area) : DecodeFile(native, kind, area);
        if (identity) Remember(loaded, key, *identity, picture, std::nullopt);
        return picture;
    } catch (const CannotOpenFile&) {
        throw;  // the file may be readable next time, unchanged as it is
    } catch (const PictureError& error) {
        if (identity) Remember(loaded, key, *identity, {}, error.Message);
        throw;
    }
}

QImage LoadPictureFile(const std::string& composedPath) { return LoadPictureFile(composedPath, DrawnArea()).Image; }

FilePicture CoverArea(const FilePicture& picture, const DrawnArea& area) {
    if (picture.Jpeg.isEmpty() || area.CoveredBy(picture.Image.size(), picture.FullSize)) return picture;
    return DecodeJpegFor(picture.Jpeg, area);
}

QSize DrawnArea::SizeFor(QSize picture) const {
    if (!Stretch) return picture;
    if (!Proportional || picture.isEmpty()) return Area;
    const int64_t w = picture.width(), h = picture.height(), areaW = Area.width(), areaH = Area.height();
    const auto fitWidth = [&] { return QSize(int(areaW), int(areaW * h / w)); };
    const auto fitHeight = [&] { return QSize(int(areaH * w / h), int(areaH)); };
    if (w > h) {
        const QSize size = fitWidth();
        return size.height() > areaH ? fitHeight() : size;
    }
    const QSize size = fitHeight();
    return size.width() > areaW ? fitWidth() : size;
}

bool DrawnArea::CoveredBy(QSize decoded, QSize picture) const {
    const QSize drawn = SizeFor(picture);
    return decoded.width() >= drawn.width() && decoded.height() >= drawn.height();
}

namespace {

// The file a composed path names, to be decoded ahead; nothing for a path
// with an unknown extension or one that cannot be resolved.
std::shared_ptr<PrefetchedPicture> PrefetchedFile(const PictureAhead& ahead, const QByteArray& workingFolder) {
    const std::optional<PictureKind> kind = KindNamed(ExtensionOf(ahead.Path));
    std::string native = NativePath(ahead.Path);
    if (!kind || native.empty() || workingFolder.isEmpty()) return nullptr;
    if (QDir::isRelativePath(QFile::decodeName(QByteArray::fromStdString(native))))
        native = workingFolder.toStdString() + '/' + native;
    auto picture = std::make_shared<PrefetchedPicture>();
    picture->key = FileKey(QFileInfo(QFile::decodeName(QByteArray::fromStdString(native))));
    picture->native = std::move(native);
    picture->kind = *kind;
    picture->area = ahead.Area;
    return picture;
}

// Returns once no picture is being decoded ahead.
void WaitUntilIdle() {
    DecodingAhead& ahead = Ahead();
    std::unique_lock lock(ahead.mutex);
    ahead.idle.wait(lock, [&] { return ahead.decoding == 0; });
}

// Stops what is decoded ahead as the program ends, so that no decoding runs
// on into the program's own end.
void StopDecodingAhead() {
    DropPrefetchedPictures();
    WaitUntilIdle();
}

}  // namespace

void PrefetchPictureFiles(const std::vector<PictureAhead>& pictures) {
    DecodingAhead& ahead = Ahead();
    const QByteArray workingFolder = QFile::encodeName(QDir::currentPath());
    PrefetchedPictures next, started;
    for (const PictureAhead& asked : pictures) {
        try {
            std::shared_ptr<PrefetchedPicture> picture = PrefetchedFile(asked, workingFolder);
            if (!picture || std::ranges::any_of(next, [&](const auto& other) { return other->key == picture->key; }) ||
                std::ranges::any_of(LoadedPictures(), [&](const LoadedPicture& other) { return other.key == picture->key; }))
                continue;
            if (auto kept = TakeOut(ahead.pending, picture->key)) picture = std::move(kept);
            else started.push_back(picture);
            next.push_back(std::move(picture));
        } catch (const std::exception&) {
            // Not decoded ahead: the load will meet the failure and report it.
        }
    }
    for (const auto& dropped : ahead.pending) Drop(*dropped);
    ahead.pending = std::move(next);
    for (const auto& picture : started) ahead.pool.start([picture] { DecodeAhead(*picture); });
}

void DropPrefetchedPictures() { PrefetchPictureFiles({}); }

void WaitForPicturesDecodedAhead() {
    for (const auto& picture : Ahead().pending) picture->decoded.wait();
    WaitUntilIdle();  // and counted
}

DecodingAheadCounts CountDecodingAhead() {
    DecodingAhead& ahead = Ahead();
    const std::lock_guard lock(ahead.mutex);
    return {ahead.pending.size(), ahead.decoding, ahead.completed};
}

QImage DecodePicture(const QByteArray& bytes, std::string_view format) { return Decode(bytes, KindOf(format)); }

QSize PictureSize(const QByteArray& bytes, std::string_view format) {
    return KindOf(format) == PictureKind::Bitmap ? BitmapSize(bytes) : JpegSize(bytes);
}
