#include "picturedrawing.h"

#include <QImageWriter>

namespace pictures {

namespace {

// One row a picture; the build reads the file names from these rows, so each
// row stays on one line and starts with its quoted file name.
const Picture Pictures[] = {
    {"coursebanner.jpg", CourseBannerSize, FileFormat::Jpeg, DrawCourseBanner},
    {"testbanner.png", {3937, 748}, FileFormat::Png, DrawTestBanner},
    {"book.png", {101, 65}, FileFormat::Png, DrawBookGlyph},
    {"star.png", {85, 73}, FileFormat::Png, DrawStarGlyph},
    {"sheet.png", {54, 70}, FileFormat::Png, DrawSheetGlyph},
    {"quiz.png", {59, 57}, FileFormat::Png, DrawQuizGlyph},
    {"arrow.png", {118, 39}, FileFormat::Png, DrawArrowGlyph},
    {"door.png", {37, 78}, FileFormat::Png, DrawDoorGlyph},
    {"topic.png", {78, 37}, FileFormat::Png, DrawTopicGlyph},
    {"check.png", {237, 74}, FileFormat::Png, DrawCheckGlyph},
    {"splash.jpg", SplashSize, FileFormat::Jpeg, DrawSplash},
    {"wrong.png", {2383, 2301}, FileFormat::Png, DrawWrongAnswer},
    {"referencesheet.png", ReferenceSheetSize, FileFormat::Png, DrawReferenceSheet},
    {"studyguide.png", StudyGuideSize, FileFormat::Png, DrawStudyGuide},
    {"icon.png", {32, 32}, FileFormat::Png, DrawIcon},
    {"icon.ico", {32, 32}, FileFormat::Icon, DrawIcon},
};

constexpr int JpegQuality = 92;
constexpr int DotsPerMeter = 3780;  // 96 dots per inch, the size the windows are designed at

}  // namespace

std::span<const Picture> PictureTable() {
    return Pictures;
}

bool WritePicture(const QImage& image, FileFormat format, const QString& path) {
    QImage stored = image;
    stored.setDotsPerMeterX(DotsPerMeter);
    stored.setDotsPerMeterY(DotsPerMeter);
    QImageWriter writer(path);
    switch (format) {
    case FileFormat::Png:
        writer.setFormat("png");
        break;
    case FileFormat::Jpeg:
        writer.setFormat("jpeg");
        writer.setQuality(JpegQuality);
        stored = stored.convertToFormat(QImage::Format_RGB32);
        break;
    case FileFormat::Icon:
        writer.setFormat("ico");
        break;
    }
    return writer.write(stored);
}

}  // namespace pictures
