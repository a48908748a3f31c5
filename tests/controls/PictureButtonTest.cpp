// The picture button: the normal and the pressed picture of each pair come from the program's
// folder as the build draws it; a missing or damaged file keeps the picture shown.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SkinTestSupport.h"
#include "controls/PictureButton.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Picture.h"

namespace {

// Fixture whose single image sits on a host form; every PictureButton built in a test writes to
// this same image, so what one call shows is what the next call starts from.
class PictureButtonTest : public skintest::SkinTest {
  protected:
    tk::Form host;
    tk::Image image{&host};
};

TEST_F(PictureButtonTest, EveryPairShowsTwoDifferentPicturesTheBuildDraws) {
    // Seventeen pairs, each loaded by the same path rule the button is expected to use, so the
    // comparisons below are against exactly what the build put in the application folder.
    for (const ButtonPictures& p :
         {pictures::kPlayPause, pictures::kCue, pictures::kCueIn, pictures::kCueOut, pictures::kPlus,
          pictures::kMinus, pictures::kRewind, pictures::kFastForward, pictures::kToStart, pictures::kToEnd,
          pictures::kTap, pictures::kReset, pictures::kFade, pictures::kSyncLeft, pictures::kSyncRight,
          pictures::kShiftUp, pictures::kShiftDown}) {
        SCOPED_TRACE(p.normal);
        const tk::Picture normal = tk::LoadPicture(tk::appFolder() + p.normal);
        const tk::Picture pressed = tk::LoadPicture(tk::appFolder() + p.pressed);
        // The pair must differ, otherwise the two checks below could not tell which picture was
        // shown.
        EXPECT_FALSE(normal == pressed);
        // A fresh button for each call: the result is read back from the image, not from the
        // button.
        PictureButton(image, p).showPressed();
        EXPECT_EQ(image.Picture(), pressed);
        PictureButton(image, p).showNormal();
        EXPECT_EQ(image.Picture(), normal);
    }
}

TEST_F(PictureButtonTest, AMissingOrDamagedFileKeepsThePictureShown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A private application folder holding one good picture (a copy of Plus.bmp named Up.bmp) and
    // one file of text posing as a picture.
    ASSERT_TRUE(QDir(dir.path()).mkpath("images"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(tk::appFolder()) + "/images/Plus.bmp",
                            dir.filePath("images/Up.bmp")));
    QFile junk(dir.filePath("images/Broken.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    tk::setAppFolder(dir.path().toStdString());

    // The damaged pair has a readable normal picture and an unreadable pressed one; the missing
    // pair names a file that was never written.
    const ButtonPictures damaged{"\\images\\Up.bmp", "\\images\\Broken.bmp"};
    const ButtonPictures missing{"\\images\\Gone.bmp", "\\images\\Gone.bmp"};
    PictureButton(image, damaged).showNormal();
    const tk::Picture shown = image.Picture();
    // The good picture must really have loaded, or the unchanged-picture checks below would pass
    // on an empty image.
    ASSERT_TRUE(shown);
    PictureButton(image, damaged).showPressed();
    EXPECT_EQ(image.Picture(), shown);
    PictureButton(image, missing).showNormal();
    EXPECT_EQ(image.Picture(), shown);
    // Points the application folder back at the built one so later tests find the real pictures.
    tk::setAppFolder(skintest::builtAppFolder());
}

}  // namespace
