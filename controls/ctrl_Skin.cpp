/*
 * Funnels each skin tile copy through blit, which does the toolkit block copy first and then
 * reports it to the one observer, if any.
 */
#include "controls/ctrl_Skin.h"

#include "platform/toolkit/AppFolder.h"

namespace ctrl {
namespace {
// Empty until setBlitObserver stores a function; blit skips the report while it is empty.
std::function<void(const BlitRecord&)>& observer() {
    static std::function<void(const BlitRecord&)> o;
    return o;
}
}  // namespace

std::string defaultSkinPath() {
    return tk::appFolder() + "/Skins/Deco";
}

tk::Picture storedPicture(const char* resourcePath) {
    return tk::storedPicture(resourcePath);
}

void blit(tk::Surface& dest, int dx, int dy, int w, int h, const tk::Surface& src, int sx, int sy) {
    tk::BitBlt(dest, dx, dy, w, h, src, sx, sy);
    if (observer()) observer()(BlitRecord{&dest, dx, dy, w, h, &src, sx, sy});
}

void setBlitObserver(std::function<void(const BlitRecord&)> o) {
    observer() = std::move(o);
}

}  // namespace ctrl
