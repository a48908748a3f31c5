/*
 * Gives the deck tests one place to reach a deck's sound engines, read or set its three streams,
 * load button pictures and press controls. Each of `rates`, `times` and `seek` pairs the output,
 * monitor and analysis engines with the deck's matching channel or stream, always in that order.
 */
#include "DeckFixture.h"

#include "platform/toolkit/AppFolder.h"
#include "platform/toolkit/Simulate.h"

snd::SoundEngine& DeckTools::out(int deck) {
    // Any deck number other than 2 gives deck 1's engine.
    return snd::engine(deck == 2 ? snd::EngineId::Deck2Out : snd::EngineId::Deck1Out);
}

snd::SoundEngine& DeckTools::ana(int deck) {
    return snd::engine(deck == 2 ? snd::EngineId::Deck2Analysis : snd::EngineId::Deck1Analysis);
}

snd::SoundEngine& DeckTools::mon() {
    return snd::engine(snd::EngineId::Monitor);
}

std::array<int, 3> DeckTools::rates(DeckView d) {
    return {out(d.number()).GetFrequency(d.streams().outChannel()),
            mon().GetFrequency(d.streams().monChannel()),
            ana(d.number()).GetFrequency(d.streams().anaChannel())};
}

std::array<int, 3> DeckTools::times(DeckView d) {
    return {out(d.number()).Stream_GetTime(d.streams().outStream()),
            mon().Stream_GetTime(d.streams().monStream()),
            ana(d.number()).Stream_GetTime(d.streams().anaStream())};
}

// The same time goes to all three streams, so output, monitor and analysis stay level with one
// another.
void DeckTools::seek(DeckView d, int ms) {
    out(d.number()).Stream_SetTime(d.streams().outStream(), ms);
    mon().Stream_SetTime(d.streams().monStream(), ms);
    ana(d.number()).Stream_SetTime(d.streams().anaStream(), ms);
}

tk::Picture DeckTools::image(const std::string& name) {
    // The path is built with backslash separators under the application folder's images.
    return tk::LoadPicture(tk::appFolder() + "\\images\\" + name);
}

void DeckTools::press(tk::Control& c, int button) {
    // The press lands at (2, 2), just inside the control's corner.
    tk::sim::mouseDown(c, button, 2, 2);
}

void DeckTools::release(tk::Control& c, int button) {
    tk::sim::mouseUp(c, button, 2, 2);
}
