// Draws every picture the program loads or carries, at build time.
//   deckmora_assets <application folder> <folder for the compiled-in pictures>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "ButtonPictures.h"
#include "SkinPictures.h"
#include "WindowPictures.h"

// Takes exactly two arguments. A wrong count returns 2, while failures to create folders or write
// files return 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <application folder> <picture folder>\n", argv[0]);
        return 2;
    }
    // The offscreen platform lets the generator run without a display. The QGuiApplication must
    // exist before painting and fonts are used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString appDir = QString::fromLocal8Bit(argv[1]);
    const QString pictureDir = QString::fromLocal8Bit(argv[2]);
    const QString skinDir = appDir + "/Skins/Deco";
    const QString imageDir = appDir + "/images";
    // All three folders are created, with their parents, before anything is drawn.
    for (const QString& d : {skinDir, imageDir, pictureDir}) {
        if (!QDir().mkpath(d)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(d));
            return 1;
        }
    }
    // &= keeps calling each writer after a failure.
    bool ok = deckmora::assets::writeSkinPictures(skinDir.toStdString());
    ok &= deckmora::assets::writeButtonPictures(imageDir.toStdString());
    ok &= deckmora::assets::writeWindowPictures(pictureDir.toStdString());
    if (!ok) {
        std::fprintf(stderr, "writing the pictures failed\n");
        return 1;
    }
    return 0;
}
