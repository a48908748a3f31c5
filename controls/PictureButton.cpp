#include "controls/PictureButton.h"

#include <string>

#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Error.h"
#include "platform/toolkit/Picture.h"

namespace {

void show(tk::Image& image, const char* file) {
    try {
        image.setPicture(tk::LoadPicture(tk::appFolder() + file));
    } catch (const tk::Error&) {
        // The picture's file is gone from the application folder or cannot be read: the button
        // keeps the picture it shows. The press or release itself has already happened.
    }
}

}  // namespace

void PictureButton::showPressed() const {
    show(m_image, m_pictures.pressed);
}

void PictureButton::showNormal() const {
    show(m_image, m_pictures.normal);
}
