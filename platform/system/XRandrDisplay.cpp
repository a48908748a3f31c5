/*
 * Lists and switches the X server's screen modes through the XRandR extension. Each call opens its
 * own Connection, which holds the display and the screen configuration for that call and frees
 * both when it goes out of scope. If the display cannot be opened or lacks the extension, config()
 * stays null and both calls stop there. modes() pairs every offered size with each of its refresh
 * rates at the screen's one depth, and change() looks the requested size up among those same
 * sizes.
 */
#include "platform/system/XRandrDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace sys {

namespace {

// One connection per call: display changes are rare and must see the server's current state.
class Connection {
  public:
    Connection() : m_dpy(XOpenDisplay(nullptr)) {
        int event = 0, error = 0;
        // Without the extension the display is closed and left null, so no configuration is
        // fetched.
        if (m_dpy && !XRRQueryExtension(m_dpy, &event, &error)) {
            XCloseDisplay(m_dpy);
            m_dpy = nullptr;
        }
        if (m_dpy) m_config = XRRGetScreenInfo(m_dpy, DefaultRootWindow(m_dpy));
    }
    ~Connection() {
        if (m_config) XRRFreeScreenConfigInfo(m_config);
        if (m_dpy) XCloseDisplay(m_dpy);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* dpy() const { return m_dpy; }
    XRRScreenConfiguration* config() const { return m_config; }
    // This needs an open display; both callers check config() first, and config() is set only when
    // the display is open.
    int depth() const { return DefaultDepth(m_dpy, DefaultScreen(m_dpy)); }

  private:
    Display* m_dpy = nullptr;
    XRRScreenConfiguration* m_config = nullptr;
};

}  // namespace

std::vector<DisplayMode> XRandrDisplay::modes() {
    std::vector<DisplayMode> out;
    Connection c;
    if (!c.config()) return out;
    int nSizes = 0;
    XRRScreenSize* sizes = XRRConfigSizes(c.config(), &nSizes);
    for (int i = 0; i < nSizes; ++i) {
        int nRates = 0;
        short* rates = XRRConfigRates(c.config(), i, &nRates);
        // A size that reports no rates still appears once, with rate 0. For example, 1920x1080 at
        // 60 and 50 plus one size with no rates gives three modes.
        if (nRates <= 0) {
            out.push_back({sizes[i].width, sizes[i].height, c.depth(), 0});
            continue;
        }
        for (int r = 0; r < nRates; ++r)
            out.push_back({sizes[i].width, sizes[i].height, c.depth(), rates[r]});
    }
    return out;
}

std::int32_t XRandrDisplay::change(const DisplayMode& mode, std::uint32_t flags) {
    Connection c;
    if (!c.config()) return DISP_CHANGE_FAILED;
    // Bits per pixel 0 accepts the screen's depth; any other value must equal it.
    if (mode.bitsPerPixel != 0 && mode.bitsPerPixel != c.depth()) return DISP_CHANGE_BADMODE;
    int nSizes = 0;
    XRRScreenSize* sizes = XRRConfigSizes(c.config(), &nSizes);
    int index = -1;
    for (int i = 0; i < nSizes && index < 0; ++i)
        if (sizes[i].width == mode.width && sizes[i].height == mode.height) index = i;
    if (index < 0) return DISP_CHANGE_BADMODE;
    // CDS_TEST returns once the mode has been checked and changes nothing.
    if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;

    // The screen keeps its current rotation.
    Rotation rotation = 0;
    XRRConfigCurrentConfiguration(c.config(), &rotation);
    Status s;
    if (mode.refreshRate > 0)
        s = XRRSetScreenConfigAndRate(c.dpy(), c.config(), DefaultRootWindow(c.dpy()), index, rotation,
                                      static_cast<short>(mode.refreshRate), CurrentTime);
    else
        s = XRRSetScreenConfig(c.dpy(), c.config(), DefaultRootWindow(c.dpy()), index, rotation, CurrentTime);
    // Waits until the server has handled the request before the status is returned and the
    // connection closes.
    XSync(c.dpy(), False);
    return s == RRSetConfigSuccess ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

}  // namespace sys
