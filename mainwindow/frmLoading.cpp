/*
 * Lays out the splash form: a grey window centred on the screen, a stretched splash picture
 * filling it inside a 60-twip border, and two transparent labels under the picture.
 */
#include "mainwindow/frmLoading.h"

#include "assets/Resources.h"
#include "platform/toolkit/Font.h"
#include "platform/toolkit/Picture.h"
#include "platform/toolkit/Screen.h"

frmLoading::frmLoading() {
    Caption("Deckmora");
    setBackColor(0x808080);
    // Centred. On a screen 15360 twips wide, x is (15360 - 6975) / 2 = 4192.5.
    Move((tk::Screen::Width() - 6975) / 2.0, (tk::Screen::Height() - 3165) / 2.0, 6975, 3165);

    imgSplash.Move(60, 60, 6825, 2790);
    imgSplash.setStretch(true);
    imgSplash.setPicture(tk::LoadPicture(deckmora::resources::kSplash));

    lblMessage.Move(240, 2880, 4815, 375);
    lblMessage.setBackStyle(tk::vbTransparent);
    lblMessage.setFont(tk::Font{"Tahoma", 9, false, false, false});
    lblMessage.setForeColor(0xE0E0E0);
    lblMessage.Caption("Please wait...");

    lblWeb.Move(5100, 2910, 1800, 255);
    lblWeb.setBackStyle(tk::vbTransparent);
    lblWeb.setFont(tk::Font{"Tahoma", 6.75, false, false, false});
    lblWeb.setForeColor(0xC0C0C0);
    lblWeb.setAlignment(tk::vbRightJustify);
    lblWeb.Caption("www.deckmora.example");
}
