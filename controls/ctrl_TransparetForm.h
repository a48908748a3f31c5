#pragma once
// The window-shaping control: reads a polygon from "Transparency.ini" in the folder the caller
// names, makes it the host window's visible and clickable region and draws a 2-pixel black
// outline along it; inactive, it gives the window its whole rectangle back. It has no properties,
// no events and nothing to show of its own.
//
//   ctrl_TransparetForm shaper{this};
//   shaper.ShapeForm(*this, ctrl::defaultSkinPath(), true);   // may throw tk::Error
//   shaper.ShapeForm(*this, ctrl::defaultSkinPath(), false);  // rectangle again
//
// The point file, section "TRANAPARENY": "PtsCount" = n, then "X(1)", "Y(1)" ... "X(n)", "Y(n)"
// in pixels from the window's top-left corner; values are read by the lenient number rule
// ("120abc" is 120, blank is 0) and rounded halves to even. A count below 1 (missing file,
// section or key, unreadable value) throws error 9, a count or coordinate beyond its integer
// range error 6, a count of one or two points error 5; the window then keeps its region and
// nothing is drawn. A polygon of three or more points is applied as it is: one that covers no
// pixel of the window (outside it, or enclosing nothing) hides the window entirely.
#include <string>
#include <vector>

#include "platform/toolkit/UserControl.h"
#include "platform/toolkit/WindowRegion.h"

class ctrl_TransparetForm : public tk::UserControl {
  public:
    explicit ctrl_TransparetForm(tk::Control* parent);

    void ShapeForm(tk::Surface& m_Form, const std::string& m_SkinPath, bool m_Active);
    // Drops trailing spaces and then the last character (the terminator the file reader leaves in
    // its buffer); the result is stored back into m_Str and returned.
    std::string TrimString(std::string& m_Str);

    // The polygon of the last successful ShapeForm (pixels).
    const std::vector<tk::POINTAPI>& Points() const { return m_Points; }

  private:
    std::vector<tk::POINTAPI> readPoints(const std::string& path);

    std::vector<tk::POINTAPI> m_Points;
};
