// The skinned window frame: its layout over a window, the title buttons, the caption drag, its
// stored properties and a bad skin file.
#include <QDir>
#include <QTemporaryDir>

#include "SkinTestSupport.h"
#include "controls/ctrl_SkinableForm.h"
#include "controls/ctrl_SkinnableFormNoHead.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Simulate.h"

namespace {

using skintest::BlitLog;

template <class Frame>
class HostWindow : public tk::Form {
  public:
    explicit HostWindow(double w = 4800, double h = 3600) { Move(600, 450, w, h); }
    Frame skin{this};
    int unloads = 0;

  protected:
    void Form_Unload(int& /*Cancel*/) override { ++unloads; }
};

// The settings the program's windows give their frames before LoadSkin.
template <class Frame>
void dress(Frame& f) {
    f.setSkinPath(ctrl::defaultSkinPath());
    f.setBackColor(0xCECECE);
    f.setCaptionTop(300);
    f.setCaptionColor(0);
}

template <class Frame>
class FrameLayout : public skintest::SkinTest {};
using FrameClasses = ::testing::Types<ctrl_SkinableForm, ctrl_SkinnableFormNoHead>;
TYPED_TEST_SUITE(FrameLayout, FrameClasses);

// 4800 x 3600 twips at 15 twips per pixel with a 720-twip caption: 19 side tiles per strip,
// 37 bottom tiles and the right corner at x 310.
TYPED_TEST(FrameLayout, TilesA4800By3600Window) {
    HostWindow<TypeParam> w;
    auto& f = w.skin;
    dress(f);
    BlitLog log;
    f.LoadSkin(w);

    EXPECT_EQ(f.Width(), 4800);
    EXPECT_EQ(f.Height(), 3600);
    EXPECT_EQ(w.BackColor(), 0xCECECEu);
    EXPECT_EQ(f.pic_LeftCaption->Height(), 720);
    EXPECT_EQ(f.pic_RightCaption->Left(), 4800 - 1800);
    EXPECT_TRUE(f.pic_DownBorder->Visible());
    EXPECT_FALSE(f.img_Logo->Visible());

    for (auto* strip : {f.pic_LeftBorder.get(), f.pic_RightBorder.get()}) {
        EXPECT_EQ(strip->Top(), 720);
        EXPECT_EQ(strip->Height(), 3600 - 720);
        const auto tiles = log.to(*strip);
        ASSERT_EQ(tiles.size(), 19u);
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].dy, static_cast<int>(i) * 10);
            EXPECT_EQ(tiles[i].sx, strip == f.pic_LeftBorder.get() ? 0 : 30);
        }
    }
    EXPECT_EQ(f.pic_RightBorder->Left(), 4800 - 150);

    const auto bottom = log.to(*f.pic_DownBorder);
    ASSERT_EQ(bottom.size(), 37u + 2u);
    for (int i = 0; i < 37; ++i) EXPECT_EQ(bottom[i].dx, i * 9);
    EXPECT_EQ(bottom[37].dx, 0);
    EXPECT_EQ(bottom[37].sx, 10);
    EXPECT_EQ(bottom[38].dx, 310);
    EXPECT_EQ(bottom[38].sx, 40);
    EXPECT_EQ(f.pic_DownBorder->Top(), 3600 - 150);
    // What the strip shows: the corners over the edge tiles, copied pixel for pixel.
    skintest::expectCopied(*f.pic_DownBorder, 310, 0, *f.pic_Borders, 40, 0, 10, 10);
    skintest::expectCopied(*f.pic_DownBorder, 0, 0, *f.pic_Borders, 10, 0, 10, 10);
    skintest::expectCopied(*f.pic_DownBorder, 19, 0, *f.pic_Borders, 20, 0, 9, 10);
    skintest::expectCopied(*f.pic_LeftBorder, 0, 180, *f.pic_Borders, 0, 0, 10, 10);
}

class Frame : public skintest::SkinTest {};

// A right piece 1800 twips wide with 285-twip button pictures: close 1440, restore and maximise
// 1155, minimise 870, or 1155 without the maximise button.
TEST_F(Frame, TitleButtonsSitSideBySideFromTheRightEnd) {
    for (bool maximize : {true, false}) {
        SCOPED_TRACE(maximize);
        HostWindow<ctrl_SkinableForm> w;
        auto& f = w.skin;
        dress(f);
        f.setMaximizeBtn(maximize);
        f.LoadSkin(w);
        ASSERT_EQ(f.pic_RightCaption->Width(), 1800);
        ASSERT_EQ(f.img_CloseBtn->Width(), 285);
        EXPECT_EQ(f.img_CloseBtn->Left(), 1440);
        EXPECT_EQ(f.img_RestoreBtn->Left(), 1155);
        EXPECT_EQ(f.img_MaximizeBtn->Left(), 1155);
        EXPECT_EQ(f.img_MinimizeBtn->Left(), maximize ? 870 : 1155);
        EXPECT_EQ(f.img_CloseBtn->Top(), 45);
    }
}

// Reading the stored properties hides or shows the buttons and places minimise at once.
TEST_F(Frame, StoredButtonChoicesApplyWhenRead) {
    HostWindow<ctrl_SkinableForm> w;
    auto& f = w.skin;
    dress(f);
    f.LoadSkin(w);
    f.ReadProperties(tk::PropertyBag{{"maximizebtn", false}, {"MINIMIZEBTN", false}});
    EXPECT_FALSE(f.img_MaximizeBtn->Visible());
    EXPECT_FALSE(f.img_RestoreBtn->Visible());
    EXPECT_FALSE(f.img_MinimizeBtn->Visible());
    EXPECT_EQ(f.img_MinimizeBtn->Left(), 1155);
    f.ReadProperties(tk::PropertyBag{});
    EXPECT_TRUE(f.img_MaximizeBtn->Visible());
    EXPECT_FALSE(f.img_RestoreBtn->Visible());
    EXPECT_TRUE(f.img_MinimizeBtn->Visible());
    EXPECT_EQ(f.img_MinimizeBtn->Left(), 870);
}

// A middle piece 100 pixels wide repeats its first 50 pixels with copies at x 50 and 100.
TEST_F(Frame, MiddlePieceRepeatsItsTileEveryFiftyPixels) {
    HostWindow<ctrl_SkinableForm> w((64 + 100 + 120) * 15, 3600);
    auto& f = w.skin;
    dress(f);
    BlitLog log;
    f.LoadSkin(w);
    EXPECT_EQ(f.pic_CenterCaption->Left(), 64 * 15);
    EXPECT_EQ(f.pic_CenterCaption->Width(), 1500);
    EXPECT_EQ(f.lbl_Caption->Width(), 1500);
    const auto copies = log.to(*f.pic_CenterCaption);
    ASSERT_EQ(copies.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copies[i].dx, 50 * static_cast<int>(i + 1));
        EXPECT_EQ(copies[i].w, 100);
        EXPECT_EQ(copies[i].h, 48);
        EXPECT_EQ(copies[i].src, f.pic_CenterCaption.get());
    }
}

// Below the two end pieces' width the middle piece is empty and nothing fails.
TEST_F(Frame, WindowNarrowerThanTheEndPieces) {
    HostWindow<ctrl_SkinableForm> w(150 * 15, 1500);
    auto& f = w.skin;
    dress(f);
    BlitLog log;
    f.LoadSkin(w);
    EXPECT_EQ(f.pic_CenterCaption->Width(), 0);
    EXPECT_TRUE(log.to(*f.pic_CenterCaption).empty());
    EXPECT_EQ(f.pic_RightCaption->Left(), 150 * 15 - 1800);
}

// A missing or damaged file stops LoadSkin there with the file's error; what came before stays.
TEST_F(Frame, BadSkinFileStopsLoadSkinWithItsError) {
    const struct {
        const char* file;
        bool damaged;
        int error;
    } cases[] = {{"img_Button_Close.gif", false, tk::kErrFileNotFound},
                 {"img_Button_Close.gif", true, tk::kErrInvalidPicture},
                 {"img_Caption_Left.bmp", true, tk::kErrInvalidPicture}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.damaged ? " damaged" : " missing"));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString skin = QString::fromStdString(ctrl::defaultSkinPath());
        for (const QString& name : QDir(skin).entryList(QDir::Files)) {
            if (name == c.file && !c.damaged) continue;
            ASSERT_TRUE(QFile::copy(skin + "/" + name, dir.filePath(name)));
        }
        if (c.damaged) {
            QFile::remove(dir.filePath(c.file));
            skintest::writeFile(dir.filePath(c.file).toStdString(), QByteArray("BM\x10\0garbage", 11));
        }
        HostWindow<ctrl_SkinableForm> w;
        auto& f = w.skin;
        dress(f);
        f.setSkinPath(dir.path().toStdString());
        f.setCaption("Player 1");
        try {
            f.LoadSkin(w);
            ADD_FAILURE() << "LoadSkin did not report the file";
        } catch (const tk::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(f.Width(), 4800);
        EXPECT_EQ(w.Caption(), "Player 1");
        EXPECT_TRUE(f.pic_LeftCaption->Visible());
        EXPECT_TRUE(f.pic_LeftCaption->Picture().isNull()) << "laid out despite the bad file";
        EXPECT_TRUE(f.pic_Borders->Picture().isNull());
        if (std::string(c.file) == "img_Button_Close.gif") {
            EXPECT_FALSE(f.iml_Skin[3].isNull());
        }
    }
}

// The caption moves its window with the left button held, by the pointer's travel, and not with
// the right button or while the window is maximised.
TEST_F(Frame, CaptionDragMovesTheWindowWithTheLeftButtonOnly) {
    HostWindow<ctrl_SkinableForm> w;
    auto& f = w.skin;
    dress(f);
    f.LoadSkin(w);
    w.Show();
    const double left = w.Left(), top = w.Top();

    tk::sim::mouseDown(*f.lbl_Caption, tk::vbRightButton, 20, 5);
    tk::sim::mouseMove(*f.lbl_Caption, tk::vbRightButton, 40, 15);
    tk::sim::mouseUp(*f.lbl_Caption, tk::vbRightButton, 40, 15);
    EXPECT_EQ(w.Left(), left);
    EXPECT_EQ(w.Top(), top);

    tk::sim::mouseDown(*f.lbl_Caption, tk::vbLeftButton, 20, 5);
    tk::sim::mouseMove(*f.lbl_Caption, tk::vbLeftButton, 30, 9);
    EXPECT_EQ(w.Left(), left + 150);
    EXPECT_EQ(w.Top(), top + 60);
    // Left and right together is not "exactly the left button".
    tk::sim::mouseMove(*f.lbl_Caption, tk::vbLeftButton | tk::vbRightButton, 50, 9);
    EXPECT_EQ(w.Left(), left + 150);
    tk::sim::mouseUp(*f.lbl_Caption, tk::vbLeftButton, 30, 9);

    tk::sim::mouseDown(*f.pic_CenterCaption, tk::vbLeftButton, 100, 10);
    tk::sim::mouseMove(*f.pic_CenterCaption, tk::vbLeftButton, 90, 12);
    EXPECT_EQ(w.Left(), left + 0);
    EXPECT_EQ(w.Top(), top + 90);
    tk::sim::mouseUp(*f.pic_CenterCaption, tk::vbLeftButton, 90, 12);

    w.setWindowState(tk::vbMaximized);
    tk::doEvents();
    const double maxLeft = w.Left(), maxTop = w.Top();
    tk::sim::mouseDown(*f.lbl_Caption, tk::vbLeftButton, 20, 5);
    tk::sim::mouseMove(*f.lbl_Caption, tk::vbLeftButton, 60, 25);
    EXPECT_EQ(w.Left(), maxLeft);
    EXPECT_EQ(w.Top(), maxTop);
}

TEST_F(Frame, MaximiseAndRestoreLayTheSkinAgain) {
    HostWindow<ctrl_SkinableForm> w;
    auto& f = w.skin;
    dress(f);
    f.LoadSkin(w);
    w.Show();
    tk::sim::click(*f.img_MaximizeBtn);
    EXPECT_EQ(w.WindowState(), tk::vbMaximized);
    EXPECT_FALSE(f.img_MaximizeBtn->Visible());
    EXPECT_TRUE(f.img_RestoreBtn->Visible());
    EXPECT_EQ(f.Width(), w.Width());
    EXPECT_EQ(f.pic_RightCaption->Left(), w.Width() - 1800);
    EXPECT_EQ(f.pic_DownBorder->Top(), w.Height() - 150);

    tk::sim::click(*f.img_RestoreBtn);
    EXPECT_EQ(w.WindowState(), tk::vbNormal);
    EXPECT_TRUE(f.img_MaximizeBtn->Visible());
    EXPECT_FALSE(f.img_RestoreBtn->Visible());
    EXPECT_EQ(f.Width(), w.Width());
    EXPECT_EQ(f.pic_RightCaption->Left(), w.Width() - 1800);
}

TEST_F(Frame, CloseUnloadsTheWindowThroughItsOwnUnloadHandling) {
    HostWindow<ctrl_SkinableForm> w;
    dress(w.skin);
    w.skin.LoadSkin(w);
    w.Show();
    tk::sim::click(*w.skin.img_CloseBtn);
    EXPECT_EQ(w.unloads, 1);
    EXPECT_FALSE(w.Visible());
}

TEST_F(Frame, MinimiseMinimisesTheWindow) {
    HostWindow<ctrl_SkinableForm> w;
    dress(w.skin);
    w.skin.LoadSkin(w);
    w.Show();
    tk::sim::click(*w.skin.img_MinimizeBtn);
    tk::doEvents();
    EXPECT_EQ(w.WindowState(), tk::vbMinimized);
}

// The strip's title text comes from the stored properties only; Caption set later reaches the
// window's own title. ForeColor is replaced by CaptionColor at once.
TEST_F(Frame, TitleTextAndColours) {
    HostWindow<ctrl_SkinableForm> w;
    auto& f = w.skin;
    f.ReadProperties(
        tk::PropertyBag{{"caption", "Mixer"}, {"ForeColor", 0x00FF00}, {"CaptionColor", 0x0000FF}});
    EXPECT_EQ(f.lbl_Caption->Caption(), "Mixer");
    EXPECT_EQ(f.lbl_Caption->ForeColor(), 0x0000FFu);
    EXPECT_EQ(f.lbl_Caption->Top(), 195);  // the default when read

    f.setCaption("Player 1");
    f.setCaptionTop(300);
    f.setCaptionColor(0x123456);
    f.LoadSkin(w);
    EXPECT_EQ(w.Caption(), "Player 1");
    EXPECT_EQ(f.lbl_Caption->Caption(), "Mixer");
    EXPECT_EQ(f.lbl_Caption->Top(), 300);
    EXPECT_EQ(f.lbl_Caption->ForeColor(), 0x123456u);
    EXPECT_TRUE(f.lbl_Caption->Font().Bold);
}

TEST_F(Frame, PropertiesStoreOnlyWhatDiffersFromTheirDefaults) {
    HostWindow<ctrl_SkinableForm> w;
    auto& f = w.skin;
    f.InitProperties();
    EXPECT_EQ(f.CaptionTop(), 0);  // a new instance, unlike a read one
    tk::PropertyBag bag;
    f.setCaptionTop(195);
    f.WriteProperties(bag);
    EXPECT_TRUE(bag.empty());

    f.setMaximizeBtn(false);
    f.setCaption("BPM");
    f.setBackColor(0xCECECE);
    f.setCaptionTop(300);
    f.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"MaximizeBtn", "Caption", "BackColor", "CaptionTop"}));

    HostWindow<ctrl_SkinableForm> other;
    other.skin.ReadProperties(bag);
    EXPECT_FALSE(other.skin.MaximizeBtn());
    EXPECT_EQ(other.skin.Caption(), "BPM");
    EXPECT_EQ(other.skin.BackColor(), 0xCECECEu);
    EXPECT_EQ(other.skin.CaptionTop(), 300);
    EXPECT_EQ(other.skin.SkinPath(), ctrl::defaultSkinPath());
}

}  // namespace
