// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-draw OUTDIR: draws every picture the program carries into OUTDIR.
// The build runs it and compiles the files into the program's resources. It
// needs no display (see DrawWithoutDisplay).
#include "pictures/drawing/picturedrawing.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

void Complain(const QString& text) {
    std::fprintf(stderr, "velmora-draw: %s\n", qUtf8Printable(text));
}

}  // namespace

int main(int argc, char* argv[]) {
    pictures::DrawWithoutDisplay();
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        Complain(QStringLiteral("usage: velmora-draw OUTDIR"));
        return 2;
    }
    const QStringList missing = pictures::MissingFonts();
    if (!missing.isEmpty()) {
        Complain(QStringLiteral("no font installed for %1").arg(missing.join(QStringLiteral("; "))));
        return 1;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        Complain(QStringLiteral("cannot create %1").arg(folder.path()));
        return 1;
    }
    for (const pictures::Picture& picture : pictures::PictureTable()) {
        const QString path = folder.filePath(QString::fromUtf8(picture.fileName));
        if (!pictures::WriteTablePicture(picture, path)) {
            Complain(QStringLiteral("cannot write %1").arg(path));
            return 1;
        }
    }
    return 0;
}
