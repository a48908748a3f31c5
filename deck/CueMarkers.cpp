/*
 * Builds and moves the cue marker lines and labels on the waveform picture and keeps the time
 * labels in step with CueSet. build must run first, because every other method dereferences the
 * forty controls it creates. The selected slot is read back from each side's index caption through
 * CueSet::slotOf, which clamps it to 1..10. setSelected, stepSelection and placeMarkers each end
 * in showSelected, which leaves only the selected marker of a side visible.
 */
#include "deck/CueMarkers.h"

#include <optional>
#include <string>
#include <utility>

#include "foundation/modHelpers.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Line.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Screen.h"

namespace {

constexpr tk::Color kCueInColour = 0x00FF00;
constexpr tk::Color kCueOutColour = 0x0000FF;
constexpr tk::Color kMarkerText = 0xE0E0E0;
constexpr double kCueInLabelTop = 2;
constexpr double kCueOutLabelTop = 45;
const tk::Font kMarkerFont{"Arial", 6, false, false, false};

// Converts between the picture's pixels and the twips in which lines and labels are placed.
double tppX() {
    return tk::Screen::TwipsPerPixelX();
}
double tppY() {
    return tk::Screen::TwipsPerPixelY();
}

// Lines and labels are placed in twips; the waveform picture counts in pixels.
double lineX2(const tk::Line& l) {
    return l.X2() / tppX();
}
// Keeps the line's own vertical ends and sets both x ends to the pixel x, so the line stays
// vertical.
void setLineX(tk::Line& l, double x) {
    l.setPoints(x * tppX(), l.Y1(), x * tppX(), l.Y2());
}
void placeLabel(tk::Label& l, double leftPx, double topPx) {
    l.Move(leftPx * tppX(), topPx * tppY());
}

// formatTime takes seconds, so ms 1500 becomes 1.5.
std::string cueText(std::int32_t ms) {
    return formatTime(static_cast<float>(ms / 1000.0));
}

// For example, cueOut true and slot 3 give "Cue Out (3)".
std::string markerCaption(bool cueOut, int slot) {
    return std::string(cueOut ? "Cue Out (" : "Cue In (") + std::to_string(slot) + ")";
}

}  // namespace

// Ten slots per side, each with a line and a label, make forty hidden controls. Every line runs
// from the top down to kLineBottomPx, converted to twips.
void CueMarkers::build(tk::PictureBox& wave) {
    const double bottom = kLineBottomPx * tppY();
    for (int k = 0; k < 10; ++k) {
        Side& in = sides[0];
        Side& out = sides[1];
        in.lines[k] = std::make_unique<tk::Line>(&wave);
        out.lines[k] = std::make_unique<tk::Line>(&wave);
        in.labels[k] = std::make_unique<tk::Label>(&wave);
        out.labels[k] = std::make_unique<tk::Label>(&wave);
        for (auto [line, colour] :
             {std::pair{in.lines[k].get(), kCueInColour}, {out.lines[k].get(), kCueOutColour}}) {
            line->setPoints(0, 0, 0, bottom);
            line->setBorderColor(colour);
            line->setBorderStyle(tk::vbBSDot);
            line->setVisible(false);
        }
        for (auto [label, caption] :
             {std::pair{in.labels[k].get(), "Cue In"}, {out.labels[k].get(), "Cue Out"}}) {
            label->Move(0, 0, 900, 165);
            label->Caption(caption);
            label->setBackStyle(tk::vbTransparent);
            label->setForeColor(kMarkerText);
            label->setFont(kMarkerFont);
            label->setVisible(false);
        }
    }
}

int CueMarkers::slot(bool cueOut) const {
    // The bool indexes sides directly: false gives 0 (cue in) and true gives 1 (cue out).
    return CueSet::slotOf(sides[cueOut].index.Caption());
}

void CueMarkers::setSelected(bool cueOut, std::int32_t ms, const tk::Line& at) {
    const Side& s = sides[cueOut];
    // slotOf clamps to 1..10, so n - 1 always indexes the ten-element arrays.
    const int n = slot(cueOut);
    cues.set(cueOut, n, ms);
    s.time.Caption(cueText(ms));
    tk::Line& line = *s.lines[n - 1];
    line.setVisible(true);
    // The marker copies the geometry of `at`, and its label sits 4 pixels to the right of the
    // line's x2.
    line.setPoints(at.X1(), at.Y1(), at.X2(), at.Y2());
    tk::Label& label = *s.labels[n - 1];
    label.setVisible(true);
    placeLabel(label, lineX2(line) + 4, cueOut ? kCueOutLabelTop : kCueInLabelTop);
    label.Caption(markerCaption(cueOut, n));
    showSelected(cueOut, n);
}

void CueMarkers::stepSelection(bool cueOut, int step) {
    const Side& s = sides[cueOut];
    const std::optional<int> n = CueSet::stepped(s.index.Caption(), step);
    if (!n) return;
    // Rewriting the caption with the stepped number also replaces any caption that was not a
    // number. For example, "abc" counts as slot 1, so +1 writes "2".
    s.index.Caption(std::to_string(*n));
    s.time.Caption(cueText(cues.at(cueOut, *n)));
    showSelected(cueOut, *n);
}

void CueMarkers::showSelected(bool cueOut, int n) {
    const Side& s = sides[cueOut];
    // A slot outside 1..10 matches no k, which hides every marker of the side.
    for (int k = 0; k < 10; ++k) {
        s.lines[k]->setVisible(k == n - 1);
        s.labels[k]->setVisible(k == n - 1);
    }
}

void CueMarkers::placeMarkers(const std::function<double(std::int32_t)>& xOf) {
    const Side& in = sides[0];
    const Side& out = sides[1];
    // Each line moves to xOf of its slot's time, for example 120 pixels, and its label goes to 124
    // pixels. Everything is hidden first; the two showSelected calls then reveal one marker per
    // side.
    for (int k = 0; k < 10; ++k) {
        setLineX(*in.lines[k], xOf(cues.at(false, k + 1)));
        setLineX(*out.lines[k], xOf(cues.at(true, k + 1)));
        in.lines[k]->setVisible(false);
        in.labels[k]->setVisible(false);
        placeLabel(*in.labels[k], lineX2(*in.lines[k]) + 4, kCueInLabelTop);
        in.labels[k]->Caption(markerCaption(false, k + 1));
        out.lines[k]->setVisible(false);
        out.labels[k]->setVisible(false);
        placeLabel(*out.labels[k], lineX2(*out.lines[k]) + 4, kCueOutLabelTop);
        out.labels[k]->Caption(markerCaption(true, k + 1));
    }
    in.time.Caption(cueText(selected(false)));
    out.time.Caption(cueText(selected(true)));
    showSelected(false, slot(false));
    showSelected(true, slot(true));
}
