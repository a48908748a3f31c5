#pragma once
// Shared pieces of the skinned-control tests: the built application folder as the program's
// folder, a pinned screen scale, and a log of the tile copies the controls make.
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "controls/ctrl_Skin.h"
#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Screen.h"

namespace skintest {

inline std::string builtAppFolder() {
    return qEnvironmentVariable("DECKMORA_APP_DIR").toStdString();
}

// Pins twips per pixel for one test and points the program's folder at the built one, whose
// Skins/Deco holds the generated skin.
class SkinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(builtAppFolder().empty()) << "DECKMORA_APP_DIR is not set";
        tk::setAppFolder(builtAppFolder());
        tk::Screen::overrideTwipsPerPixel(15, 15);
    }
    void TearDown() override {
        tk::Screen::overrideTwipsPerPixel(0, 0);
        ctrl::setBlitObserver({});
    }
};

// Every tile copy made while it lives.
class BlitLog {
  public:
    BlitLog() {
        ctrl::setBlitObserver([this](const ctrl::BlitRecord& r) { all.push_back(r); });
    }
    ~BlitLog() { ctrl::setBlitObserver({}); }
    std::vector<ctrl::BlitRecord> to(const tk::Surface& dest) const {
        std::vector<ctrl::BlitRecord> out;
        for (const auto& r : all)
            if (r.dest == &dest) out.push_back(r);
        return out;
    }
    void clear() { all.clear(); }
    std::vector<ctrl::BlitRecord> all;
};

// The colour a surface shows at a pixel, next to the source pixel it should have been copied from.
inline void expectCopied(const tk::Surface& dest, int dx, int dy, const tk::Surface& src, int sx, int sy,
                         int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(dest.Point(dx + x, dy + y), src.Point(sx + x, sy + y))
                << "dest " << dx + x << "," << dy + y << " src " << sx + x << "," << sy + y;
}

inline void writeFile(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace skintest
