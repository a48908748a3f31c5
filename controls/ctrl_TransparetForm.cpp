#include "controls/ctrl_TransparetForm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/toolkit/Error.h"
#include "platform/toolkit/ProfileFile.h"
#include "platform/toolkit/Round.h"
#include "platform/toolkit/RuntimeErrors.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Val.h"

namespace {
constexpr const char* kSection = "TRANAPARENY";
constexpr int kBufferSize = 255;

[[noreturn]] void fail(int number) {
    throw tk::Error(number, tk::runtimeErrorText(number));
}

// Rounds halves to even into the integer type, or fails with an overflow as the run time does.
template <class T>
T roundInto(double v) {
    const double r = tk::roundHalfEven(v);
    if (!std::isfinite(r) || r < double(std::numeric_limits<T>::min()) ||
        r > double(std::numeric_limits<T>::max()))
        fail(tk::kErrOverflow);
    return static_cast<T>(r);
}
}  // namespace

ctrl_TransparetForm::ctrl_TransparetForm(tk::Control* parent) : tk::UserControl(parent) {
    Move(0, 0, 510, 510);
    setVisible(false);
}

std::string ctrl_TransparetForm::TrimString(std::string& m_Str) {
    const size_t end = m_Str.find_last_not_of(' ');
    m_Str.erase(end == std::string::npos ? 0 : end + 1);
    if (!m_Str.empty()) m_Str.pop_back();
    return m_Str;
}

std::vector<tk::POINTAPI> ctrl_TransparetForm::readPoints(const std::string& path) {
    // One read of the file serves every key: the same values a read per key would give.
    const tk::ProfileFile file = tk::ProfileFile::load(path);
    auto read = [&](const std::string& key) {
        // The reader's buffer shape: the value, its terminator, then the spaces it came with.
        std::string buffer(kBufferSize, ' ');
        const std::string v = file.value(kSection, key, "");
        const size_t n = std::min(v.size(), size_t(kBufferSize - 1));
        std::memcpy(buffer.data(), v.data(), n);
        buffer[n] = '\0';
        TrimString(buffer);
        return tk::Val(buffer);
    };
    const auto n = roundInto<std::int16_t>(read("PtsCount"));
    if (n < 1) fail(tk::kErrSubscriptOutOfRange);
    std::vector<tk::POINTAPI> pts(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        pts[size_t(i - 1)].x = roundInto<std::int32_t>(read("X(" + std::to_string(i) + ")"));
        pts[size_t(i - 1)].y = roundInto<std::int32_t>(read("Y(" + std::to_string(i) + ")"));
    }
    return pts;
}

void ctrl_TransparetForm::ShapeForm(tk::Surface& m_Form, const std::string& m_SkinPath, bool m_Active) {
    std::vector<tk::POINTAPI> pts;
    if (m_Active) {
        pts = readPoints(m_SkinPath + "/Transparency.ini");
        // One or two points are no polygon: the window keeps its region. Three or more are applied
        // as they are, also when they enclose no pixel of the window (it is then hidden entirely).
        if (pts.size() < 3) fail(tk::kErrInvalidCall);
        tk::setWindowRegion(m_Form, tk::polygonRegion(pts));
    } else {
        const int wp = tk::R(m_Form.Width() / tk::Screen::TwipsPerPixelX());
        const int hp = tk::R(m_Form.Height() / tk::Screen::TwipsPerPixelY());
        pts = {{0, 0}, {wp, 0}, {wp, hp}, {0, hp}};
        // The four corners are the window's whole rectangle: no region at all says the same and
        // keeps holding when the window changes size.
        tk::clearWindowRegion(m_Form);
    }
    m_Points = pts;
    tk::drawPolygon(m_Form, pts, 2, tk::kBlack);
}
