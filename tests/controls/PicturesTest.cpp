// Every picture the program names must be in the built application folder (found without regard
// to case, as the program looks it up) with the geometry its control or button expects, and every
// picture stored with the windows must be compiled in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "assets/Resources.h"
#include "assets/generator/PictureFile.h"

namespace {

QString appDir() {
    return qEnvironmentVariable("DECKMORA_APP_DIR");
}

// The one file in `folder` whose name matches `name` without regard to case; empty when there is
// none or more than one (an ambiguous lookup would make the program's choice arbitrary).
QString findNoCase(const QString& folder, const QString& name) {
    QString found;
    for (const QString& entry : QDir(folder).entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (!found.isEmpty()) return {};
        found = QDir(folder).filePath(entry);
    }
    return found;
}

QByteArray head(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(n);
}

struct Expect {
    const char* name;
    int w, h;
    bool atLeast;  // the control only needs this much; larger is allowed
};

TEST(SkinFiles, ExistWithTheirGeometryAndFormat) {
    const QString folder = appDir() + "/Skins/Deco";
    const std::vector<Expect> files = {
        {"img_Caption_Left.bmp", 64, 48, false},    {"img_Caption_Center.bmp", 100, 48, true},
        {"img_Caption_Right.bmp", 120, 48, false},  {"img_Button_Close.gif", 19, 19, false},
        {"img_Button_Restore.gif", 19, 19, false},  {"img_Button_Maximize.gif", 19, 19, false},
        {"img_Button_Minimize.gif", 19, 19, false}, {"img_Borders.bmp", 50, 10, true},
        {"img_Buttons.bmp", 218, 24, true},         {"img_Panel.bmp", 73, 75, true},
        {"img_ChannelBar.bmp", 231, 48, true},      {"img_ListObject.bmp", 67, 120, true},
        {"img_ToolbarBtns.bmp", 48, 24, true},
    };
    for (const Expect& e : files) {
        SCOPED_TRACE(e.name);
        const QString path = findNoCase(folder, e.name);
        ASSERT_FALSE(path.isEmpty());
        const bool gif = QString(e.name).endsWith(".gif");
        const QByteArray magic = head(path, 30);
        if (gif) {
            EXPECT_TRUE(magic.startsWith("GIF89a") || magic.startsWith("GIF87a"));
        } else {
            ASSERT_GE(magic.size(), 30);
            EXPECT_TRUE(magic.startsWith("BM"));
            EXPECT_EQ(static_cast<uint8_t>(magic[28]), 24);  // bits per pixel
        }
        QImage img(path);
        ASSERT_FALSE(img.isNull());
        if (e.atLeast) {
            EXPECT_GE(img.width(), e.w);
            EXPECT_GE(img.height(), e.h);
        } else {
            EXPECT_EQ(img.size(), QSize(e.w, e.h));
        }
    }
}

// The first 50 columns of the caption's middle tile repeat every 50 pixels along the strip,
// so columns 0-49 and 50-99 must agree or the strip shows a seam.
TEST(SkinFiles, CaptionTileRepeatsEveryFiftyPixels) {
    QImage img(findNoCase(appDir() + "/Skins/Deco", "img_Caption_Center.bmp"));
    ASSERT_FALSE(img.isNull());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(img.pixel(x, y), img.pixel(x + 50, y)) << x << "," << y;
}

// The button's middle tile (15 wide at 15, 83 and 159) is repeated side by side; each column of
// it must match its neighbour's so the strip has no seams.
TEST(SkinFiles, ButtonTilesAreSeamless) {
    QImage img(findNoCase(appDir() + "/Skins/Deco", "img_Buttons.bmp"));
    ASSERT_FALSE(img.isNull());
    for (int tile : {15, 83, 159})
        for (int y = 0; y < 24; ++y)
            for (int x = tile; x < tile + 15; ++x)
                ASSERT_EQ(img.pixel(x, y), img.pixel(tile, y)) << "tile " << tile << " x " << x;
}

struct ButtonPicture {
    const char* normal;
    const char* pressed;
    int w, h;
};

TEST(ButtonPictures, EveryNamedPictureExistsSizedToItsButtonAndPressedDiffers) {
    const QString folder = appDir() + "/images";
    // Names as the windows write them; pairs that differ only in case name one file.
    const std::vector<ButtonPicture> pictures = {
        {"PlayPause.Bmp", "PlayPauseOn.Bmp", 55, 37},
        {"Cue.bmp", "CueOn.bmp", 55, 37},
        {"CueIn.bmp", "CueInOn.bmp", 55, 37},
        {"CueOut.bmp", "CueOutOn.bmp", 55, 37},
        {"plus.bmp", "PlusOn.bmp", 16, 14},
        {"Plus.bmp", "PlusOn.bmp", 16, 14},
        {"minus.bmp", "MinusOn.bmp", 16, 14},
        {"Minus.bmp", "MinusOn.bmp", 16, 14},
        {"REW.bmp", "REWOn.bmp", 27, 18},
        {"FF.bmp", "FFOn.bmp", 27, 18},
        {"REWStart.bmp", "REWStartOn.bmp", 27, 18},
        {"FFEnd.bmp", "FFEndOn.bmp", 27, 18},
        {"Tap.bmp", "TapOn.bmp", 55, 37},
        {"Reset.bmp", "ResetOn.bmp", 55, 20},
        {"Fade.Bmp", "FadeOn.Bmp", 37, 20},
        {"SyncRight.Bmp", "SyncRightOn.Bmp", 41, 20},
        {"SyncLeft.Bmp", "SyncLeftOn.Bmp", 41, 20},
        {"shift_up.bmp", "shift_upOn.bmp", 55, 20},
        {"shift_down.bmp", "shift_downOn.bmp", 55, 20},
    };
    for (const ButtonPicture& b : pictures) {
        SCOPED_TRACE(b.normal);
        const QString normalPath = findNoCase(folder, b.normal);
        const QString pressedPath = findNoCase(folder, b.pressed);
        ASSERT_FALSE(normalPath.isEmpty());
        ASSERT_FALSE(pressedPath.isEmpty());
        EXPECT_TRUE(head(normalPath, 2).startsWith("BM"));
        const QImage normal(normalPath), pressed(pressedPath);
        ASSERT_EQ(normal.size(), QSize(b.w, b.h));
        ASSERT_EQ(pressed.size(), QSize(b.w, b.h));
        int differing = 0;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) differing += normal.pixel(x, y) != pressed.pixel(x, y);
        EXPECT_GT(differing, b.w * b.h / 5) << "pressed picture barely differs from the normal one";
    }
}

TEST(StoredPictures, AreCompiledInWithTheirSizes) {
    namespace r = deckmora::resources;
    struct Stored {
        const char* path;
        int w, h;
    };
    const std::vector<Stored> stored = {
        {r::kSliderIcon, 16, 16},
        {r::kKnobFace, 40, 40},
        {r::kFrameLogo, 50, 50},
        {r::kAppIcon, 32, 32},
        {r::kPitchThumb, 31, 15},
        {r::kPitchRail, 6, 216},
        {r::kEqThumb, 15, 9},
        {r::kEqRail, 4, 80},
        {r::kSpeedThumb, 11, 17},
        {r::kSpeedRail, 110, 5},
        {r::kFaderThumb, 31, 16},
        {r::kFaderRail, 6, 147},
        {r::kXFaderThumb, 16, 31},
        {r::kXFaderRail, 134, 6},
        {r::kBeatCirc[0], 68, 18},
        {r::kBeatCirc[1], 68, 18},
        {r::kBeatCirc[2], 68, 18},
        {r::kBeatCirc[3], 68, 18},
        {r::kBeatCirc[4], 68, 18},
        {r::kLampOff, 15, 15},
        {r::kLockOn, 11, 11},
        {r::kLevelBackground, 80, 142},
        {r::kSplash, 455, 186},
        {r::kPlaylistBackground, 993, 224},
        {r::kMixerBackground, 274, 457},
        {r::kTapOk, 55, 20},
        {r::kTapCancel, 55, 20},
        {r::kMainFiles, 55, 20},
        {r::kMainDevices, 55, 20},
        {r::kMainSearch, 55, 20},
        {r::kMainExit, 55, 20},
    };
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.path);
        const QImage img(QString::fromLatin1(s.path));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(s.w, s.h));
    }
}

// The level meter's colours come from its background's four bands, row for row.
TEST(StoredPictures, LevelBackgroundBands) {
    const QImage img(QString::fromLatin1(deckmora::resources::kLevelBackground));
    ASSERT_EQ(img.size(), QSize(80, 142));
    const struct {
        int from, to;
        QRgb colour;
    } bands[] = {{0, 18, qRgb(224, 23, 42)},
                 {19, 39, qRgb(203, 3, 205)},
                 {40, 66, qRgb(10, 111, 235)},
                 {67, 141, qRgb(3, 241, 238)}};
    for (const auto& b : bands)
        for (int y = b.from; y <= b.to; ++y)
            for (int x = 0; x < 80; ++x) ASSERT_EQ(img.pixel(x, y) | 0xFF000000u, b.colour) << x << "," << y;
}

// Our GIF encoder against Qt's decoder, with enough colours and pixels to widen the codes to
// 12 bits and restart the table; a slip in the code widths garbles everything after it.
TEST(GifEncoder, RoundTripsThroughAnIndependentDecoder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QRandomGenerator rng(1234);
    for (QSize size : {QSize(1, 1), QSize(19, 19), QSize(300, 200)}) {
        SCOPED_TRACE(size.width());
        QImage img(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Runs of repeated colours as well as noise, from a 256-colour set.
                const int v = (x / 7 + y) % 3 == 0 ? 17 : static_cast<int>(rng.bounded(256));
                img.setPixel(x, y, qRgb(v, 255 - v, (v * 7) & 0xFF));
            }
        const std::string path = dir.filePath("t.gif").toStdString();
        ASSERT_TRUE(deckmora::assets::writeGif(img, path));
        const QImage back(QString::fromStdString(path));
        ASSERT_EQ(back.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(back.pixel(x, y) | 0xFF000000u, img.pixel(x, y)) << x << "," << y;
    }
}

TEST(BmpWriter, WritesPaddedBottomUpRows) {
    QTemporaryDir dir;
    QImage img(3, 2, QImage::Format_RGB32);  // 9 bytes a row, padded to 12
    const QRgb colours[] = {qRgb(1, 2, 3),       qRgb(40, 50, 60), qRgb(200, 100, 0),
                            qRgb(255, 255, 255), qRgb(0, 0, 0),    qRgb(9, 8, 7)};
    for (int i = 0; i < 6; ++i) img.setPixel(i % 3, i / 3, colours[i]);
    const std::string path = dir.filePath("t.bmp").toStdString();
    ASSERT_TRUE(deckmora::assets::writeBmp(img, path));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 54 + 12 * 2);
    // What the loaders rely on: pixels at 54, 24 bits, no compression, the bottom row first in
    // blue-green-red order and padded to four bytes.
    const QByteArray bytes = f.readAll();
    auto at32 = [&](int i) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) |
               static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 3])) << 24;
    };
    ASSERT_EQ(bytes.size(), 54 + 12 * 2);
    EXPECT_EQ(at32(10), 54u);
    EXPECT_EQ(at32(22), 2u);  // positive height: bottom-up
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);
    EXPECT_EQ(at32(30), 0u);
    EXPECT_EQ(bytes.mid(54, 12), QByteArray::fromHex("ffffff000000070809000000"));
    const QImage back(QString::fromStdString(path));
    ASSERT_EQ(back.size(), QSize(3, 2));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.pixel(i % 3, i / 3) | 0xFF000000u, colours[i]);
}

}  // namespace
