// Draws sliders and a knob offscreen and writes the picture to the test output folder, so the
// look can be checked by eye.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include "controls/KnobCtrl.h"
#include "controls/vexSlider.h"
#include "platform/toolkit/DoEvents.h"
#include "platform/toolkit/Form.h"

namespace {

TEST(ControlsPicture, SliderAndKnobOffscreen) {
    tk::Form frm;
    frm.Move(0, 0, 3600, 1800);
    frm.setBackColor(0x404040);

    vexSlider sldPitch(&frm);  // vertical, built-in thumb, sunken groove
    sldPitch.InitProperties();
    sldPitch.ReadProperties(tk::PropertyBag{
        {"SliderIcon", vexSlider::defaultSliderIcon()}, {"Min", -100}, {"Max", 100}, {"Value", 0}});
    sldPitch.Move(150, 150, 240, 1500);
    sldPitch.setValue(40);

    tk::Canvas rail(120, 6, tk::RGB(20, 20, 20));
    rail.DrawEdge({0, 0, 120, 6}, tk::EDGE_SUNKEN, tk::BF_RECT);
    tk::Canvas thumb(12, 24, tk::RGB(200, 200, 200));
    thumb.Line(6, 2, 6, 21, tk::RGB(255, 0, 0));
    vexSlider sldXFader(&frm);  // horizontal, picture rail
    sldXFader.ReadProperties(tk::PropertyBag{{"Orientation", 0},
                                             {"RailStyle", 99},
                                             {"BackColor", 0x404040},
                                             {"SliderIcon", thumb.toPicture()},
                                             {"RailPicture", rail.toPicture()},
                                             {"Min", -100},
                                             {"Max", 100},
                                             {"Value", 0}});
    sldXFader.Move(600, 150, 1800, 360);
    sldXFader.setValue(50);

    KnobCtrl knbMasterVol(&frm);
    knbMasterVol.ReadProperties(tk::PropertyBag{{"title", "Master"}, {"value", "25"}});
    knbMasterVol.Move(2700, 300, 615, 990);

    frm.Show();
    tk::doEvents();
    QImage shot = frm.widget()->grab().toImage();
    frm.Hide();
    ASSERT_EQ(shot.width(), 240);

    // The knob face is drawn, and the slider thumb sits on its value.
    EXPECT_NE(shot.pixelColor(180 + 20, 20 + 12 + 20), QColor(0x40, 0x40, 0x40));
    EXPECT_FLOAT_EQ(sldXFader.thumbLeft(), 0.75f * (124 - 12));

    QString out = qEnvironmentVariable("DECKMORA_TEST_OUT", QDir::tempPath());
    QDir().mkpath(out);
    EXPECT_TRUE(shot.save(out + "/toolkit_slider_knob.png"));
}

}  // namespace
