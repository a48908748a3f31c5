// The lenient number reading, the initialisation-file reader and the window-shaping control:
// point files read into regions, their rounding and damage, and the rectangle given back.
#include <QPoint>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "SkinTestSupport.h"
#include "controls/ctrl_TransparetForm.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/ProfileFile.h"
#include "platform/toolkit/Val.h"
#include "platform/toolkit/WindowRegion.h"

namespace {

TEST(Val, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"120abc", 120}, {"", 0},   {"   ", 0},   {"abc", 0},      {"3.5", 3.5},   {"-2.5", -2.5},
        {" 1 2 0", 120}, {"+7", 7}, {".5x", 0.5}, {"-", 0},        {"1.2.3", 1.2}, {"1e3", 1000},
        {"2E-1", 0.2},   {"1e", 1}, {"4D2", 400}, {"12 e 1", 120}, {"1e-400", 0},  {"0x10", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(tk::Val(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(tk::Val("1e400")));
}

TEST(ProfileFile, FindsKeysAsTheSystemReaderDoes) {
    const tk::ProfileFile f = tk::ProfileFile::parse(
        "\xEF\xBB\xBF"
        "orphan=1\r\n"
        "[Points]\r\n"
        "  Count = 3 \r\n"
        "; X(1)=99\r\n"
        "X(1)=\"  10 \"\r\n"
        "x(1)=11\r\n"
        "noequals\r\n"
        "[Other]\n"
        "Count=7\n"
        "[ points ]\n"
        "Y(1)=5\n");
    EXPECT_EQ(f.value("POINTS", "count", "d"), "3");     // neither section nor key minds the case
    EXPECT_EQ(f.value("points", "X(1)", "d"), "  10 ");  // quotes dropped, the first key wins
    EXPECT_EQ(f.value("points", "Y(1)", "d"), "5");      // a second block of the same section
    EXPECT_EQ(f.value("other", "count", "d"), "7");
    EXPECT_EQ(f.value("points", "X(2)", "d"), "d");    // missing key
    EXPECT_EQ(f.value("nothing", "count", "d"), "d");  // missing section
    EXPECT_EQ(f.value("", "orphan", "d"), "d");        // a key before any section belongs nowhere
    EXPECT_EQ(tk::GetPrivateProfileString("points", "count", "d", "/nonexistent/x.ini"), "d");
}

TEST(ProfileFile, FillsABufferTheWayTheSystemRoutineDoes) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/a.ini";
    skintest::writeFile(path, "[s]\nk=abcdef\nempty=\n");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(tk::GetPrivateProfileString("S", "K", "", buffer, 5, path), 4);
    EXPECT_EQ(std::string(buffer, 8), std::string("abcd\0###", 8));  // cut, ended, rest untouched
    EXPECT_EQ(tk::GetPrivateProfileString("s", "empty", "dflt", buffer, 8, path), 0);  // present but blank
    EXPECT_EQ(tk::GetPrivateProfileString("s", "gone", "dflt", buffer, 8, path), 4);
    EXPECT_STREQ(buffer, "dflt");
}

class Host : public tk::Form {
  public:
    Host() { Move(0, 0, 15360, 4155); }  // 1024 x 277 pixels at 15 twips per pixel
    ctrl_TransparetForm shaper{this};
};

class ShapeForm : public skintest::SkinTest {
  protected:
    void writePoints(const std::string& body) {
        skintest::writeFile(folder() + "/Transparency.ini", QByteArray("[TRANAPARENY]\r\n") + body.c_str());
    }
    std::string folder() const { return dir.path().toStdString(); }
    QTemporaryDir dir;
};

// A pentagram: with the winding rule its centre is inside, though the outline crosses itself.
const char* kStar =
    "PtsCount=5\r\nX(1)=500\r\nY(1)=10\r\nX(2)=620\r\nY(2)=260\r\nX(3)=380\r\nY(3)=100\r\n"
    "X(4)=620\r\nY(4)=100\r\nX(5)=380\r\nY(5)=260\r\n";

TEST_F(ShapeForm, ThePolygonIsTheVisibleAndClickableRegion) {
    Host h;
    h.Show();
    writePoints(kStar);
    h.shaper.ShapeForm(h, folder(), true);
    const tk::Region r = tk::windowRegion(h);
    EXPECT_TRUE(tk::hasWindowRegion(h));
    for (QPoint inside : {QPoint(500, 150), QPoint(500, 30), QPoint(610, 250), QPoint(400, 105)})
        EXPECT_TRUE(r.contains(inside.x(), inside.y())) << inside.x() << "," << inside.y();
    for (QPoint outside : {QPoint(0, 0), QPoint(1023, 276), QPoint(500, 270), QPoint(450, 30)})
        EXPECT_FALSE(r.contains(outside.x(), outside.y())) << outside.x() << "," << outside.y();
    // The 2-pixel black outline lies along the edge, the inside keeps the window's drawing.
    int black = 0;
    for (int y = 90; y <= 110; ++y) black += h.Point(450, y) == 0;
    EXPECT_EQ(black, 2);
    EXPECT_EQ(h.Point(500, 150), tk::resolveColor(tk::kButtonFace));
}

TEST_F(ShapeForm, InactiveGivesTheWholeRectangleBack) {
    Host h;
    h.Show();
    writePoints(kStar);
    h.shaper.ShapeForm(h, folder(), true);
    h.shaper.ShapeForm(h, folder(), false);
    const std::vector<std::pair<int, int>> corners{{0, 0}, {1024, 0}, {1024, 277}, {0, 277}};
    ASSERT_EQ(h.shaper.Points().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(h.shaper.Points()[i].x, corners[i].first);
        EXPECT_EQ(h.shaper.Points()[i].y, corners[i].second);
    }
    EXPECT_EQ(tk::polygonRegion(h.shaper.Points()), tk::Region::rectangle(0, 0, 1024, 277));
    EXPECT_EQ(tk::windowRegion(h), tk::Region::rectangle(0, 0, 1024, 277));
    EXPECT_FALSE(tk::hasWindowRegion(h));
    EXPECT_EQ(h.Point(0, 100), 0);  // the outline along the left edge
}

// Counts are rounded halves to even, coordinates read by the leading-number rule.
TEST_F(ShapeForm, CountsRoundHalvesToEvenAndValuesReadLeniently) {
    Host h;
    // A square whose fourth point makes no difference to a triangle's first three.
    writePoints(
        "PtsCount=3.5\r\nX(1)=10\r\nY(1)=10\r\nX(2)=120abc\r\nY(2)=10\r\nX(3)=120\r\nY(3)=60.5\r\n"
        "X(4)=10\r\nY(4)=61.5\r\n");
    h.shaper.ShapeForm(h, folder(), true);
    ASSERT_EQ(h.shaper.Points().size(), 4u);
    EXPECT_EQ(h.shaper.Points()[1].x, 120);
    EXPECT_EQ(h.shaper.Points()[2].y, 60);
    EXPECT_EQ(h.shaper.Points()[3].y, 62);
    EXPECT_TRUE(tk::windowRegion(h).contains(15, 55));

    // 2.5 gives 2 points: the third of the triangle is never read, and two points enclose nothing.
    writePoints("PtsCount=2.5\r\nX(1)=10\r\nY(1)=10\r\nX(2)=200\r\nY(2)=10\r\nX(3)=100\r\nY(3)=200\r\n");
    try {
        h.shaper.ShapeForm(h, folder(), true);
        FAIL() << "two points shaped the window";
    } catch (const tk::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(h.shaper.Points().size(), 4u);

    // A missing coordinate reads 0, a blank one too: (0, 0), (300, 0), (300, 200).
    writePoints("PtsCount=3\r\nX(2)=300\r\nY(2)=\r\nX(3)=300\r\nY(3)=200\r\n");
    h.shaper.ShapeForm(h, folder(), true);
    EXPECT_EQ(h.shaper.Points()[0].x, 0);
    EXPECT_EQ(h.shaper.Points()[1].y, 0);
    EXPECT_TRUE(tk::windowRegion(h).contains(290, 50));
    EXPECT_FALSE(tk::windowRegion(h).contains(50, 150));
}

// A point file that gives no shape raises its error and leaves the window as it was: rectangular
// at first, and keeping its last shape once it has one. Nothing is drawn.
TEST_F(ShapeForm, DamagedPointFilesRaiseAndKeepTheWindow) {
    const struct {
        const char* body;
        int error;
    } cases[] = {
        {nullptr, 9},                                   // no file at all
        {"Count=4\r\n", 9},                             // no count key
        {"PtsCount=\r\n", 9},                           // blank count
        {"PtsCount=abc\r\n", 9},                        // unreadable count
        {"PtsCount=-3\r\n", 9},                         // below 1
        {"PtsCount=0.5\r\n", 9},                        // rounds to 0
        {"PtsCount=40000\r\n", 6},                      // past 16 bits
        {"PtsCount=3\r\nX(1)=1e12\r\n", 6},             // past 32 bits
        {"PtsCount=1\r\nX(1)=500\r\nY(1)=150\r\n", 5},  // one point is no polygon
    };
    for (bool shapedBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.body ? c.body : "(no file)");
            Host h;
            if (shapedBefore) {
                writePoints(kStar);
                h.shaper.ShapeForm(h, folder(), true);
            }
            const tk::Region before = tk::windowRegion(h);
            const long long pixel = h.Point(500, 150);
            QFile::remove(QString::fromStdString(folder() + "/Transparency.ini"));
            if (c.body) writePoints(c.body);
            try {
                h.shaper.ShapeForm(h, folder(), true);
                ADD_FAILURE() << "no error";
            } catch (const tk::Error& e) {
                EXPECT_EQ(e.number(), c.error);
            }
            EXPECT_EQ(tk::windowRegion(h), before);
            EXPECT_FALSE(tk::windowRegion(h).isEmpty());
            EXPECT_EQ(h.Point(500, 150), pixel);
        }
    }
}

// Three points or more are the window's region as they stand, also where they cover no pixel of
// it: the window is then hidden entirely, without an error, until it is made whole again.
TEST_F(ShapeForm, APolygonCoveringNoPixelHidesTheWindow) {
    const char* cases[] = {
        "PtsCount=3\r\nX(1)=-50\r\nX(2)=-10\r\nY(3)=-90\r\n",                             // above, left
        "PtsCount=3\r\nX(1)=2000\r\nX(2)=2100\r\nY(2)=50\r\nX(3)=2000\r\nY(3)=90\r\n",    // past the right
        "PtsCount=3\r\nX(1)=5\r\nY(1)=5\r\nX(2)=5\r\nY(2)=200\r\nX(3)=5\r\nY(3)=90\r\n",  // a line
        "PtsCount=3\r\nX(1)=\x01\xff\x00garbage\r\n",  // binary rubbish: three times (0, 0)
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        Host h;
        h.Show();
        writePoints(body);
        EXPECT_NO_THROW(h.shaper.ShapeForm(h, folder(), true));
        EXPECT_EQ(h.shaper.Points().size(), 3u);
        EXPECT_TRUE(tk::hasWindowRegion(h));
        EXPECT_TRUE(tk::windowRegion(h).isEmpty());
        h.shaper.ShapeForm(h, folder(), false);
        EXPECT_EQ(tk::windowRegion(h), tk::Region::rectangle(0, 0, 1024, 277));
    }
}

TEST(WindowRegion, FarPointsAreClippedNotScanned) {
    // A triangle reaching two thousand million pixels away still covers its corner of the screen.
    const tk::Region r = tk::polygonRegion({{0, 0}, {2000000000, 0}, {0, 2000000000}});
    EXPECT_TRUE(r.contains(1000, 1000));
    EXPECT_TRUE(r.contains(30000, 2000));
    EXPECT_FALSE(r.contains(-1, 5));
}

TEST_F(ShapeForm, TrimStringDropsTrailingSpacesAndTheTerminator) {
    Host h;
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {std::string("120\0   ", 7), "120"}, {"abc", "ab"}, {"    ", ""}, {"", ""}}) {
        std::string s = in;
        EXPECT_EQ(h.shaper.TrimString(s), out);
        EXPECT_EQ(s, out);
    }
}

}  // namespace
