#pragma once
// What the skinned frame, button and panel share: the default skin folder and the block copy
// that lays every skin tile. Copies pass through one place so that tests (and a curious
// developer) can watch which tile went where.
#include <functional>
#include <string>

#include "platform/toolkit/Surface.h"

namespace ctrl {

// The application folder followed by "/Skins/Deco", built afresh at each use.
std::string defaultSkinPath();

// A picture compiled into the program (assets/Resources.h); empty if it is not there.
tk::Picture storedPicture(const char* resourcePath);

// One block copy as a skinned control made it.
struct BlitRecord {
    const tk::Surface* dest;
    int dx, dy, w, h;
    const tk::Surface* src;
    int sx, sy;
};

// Plain source copy from src to dest (clipped to both), reported to the observer if one is set.
void blit(tk::Surface& dest, int dx, int dy, int w, int h, const tk::Surface& src, int sx, int sy);

// Sees every copy of the skinned controls until reset with an empty function. User-interface
// thread only.
void setBlitObserver(std::function<void(const BlitRecord&)> observer);

}  // namespace ctrl
