/*
 * Holds one deck's tempo detector and feeds it from the deck's analysis engine. setBpmDsp creates
 * the detector, then registers and switches on a signal unit whose static callback hands the
 * detector the left sample of each frame. stopBpmDsp undoes this in reverse order. The detector
 * handle is the only state the two threads share: it is stored with release and loaded with
 * acquire. The file also maps deck numbers to library copies and builds the tempo texts the
 * displays show.
 */
#include "deck/BPMMod.h"

#include <cmath>
#include <utility>

#include "foundation/AppPath.h"
#include "foundation/NumberText.h"
#include "platform/sound/SoundEngine.h"

BPMMod::BPMMod(std::string cLibraryPath)
    : m_library(std::make_unique<BeatgaugeLoader>(std::move(cLibraryPath))) {}

// The library is released without being freed only while a unit is still registered; otherwise any
// detector is destroyed and the unique_ptr then unloads the library.
BPMMod::~BPMMod() {
    // A unit that is still registered may be called until its engine closes: then neither the
    // detector nor the library code it runs may go.
    if (m_nBPMDsp != 0) {
        (void)m_library.release();
        return;
    }
    if (const std::intptr_t h = nBPMHandle()) m_library->BPM_Destroy(h);
}

void BPMMod::setBpmDsp(snd::SoundEngine& analysis) {
    // A second call while either a detector or a unit exists does nothing, so a deck never holds
    // two detectors.
    if (m_nBPMDsp != 0 || nBPMHandle() != 0) return;
    // Published before the unit exists, so the callback never runs without its detector.
    m_nBPMHandle.store(m_library->BPM_Create(), std::memory_order_release);
    m_nBPMDsp = analysis.DSP_Create(&BPMMod::bpmDspCallback, kFeedPriority, this);
    analysis.DSP_SetActive(m_nBPMDsp, true);
}

// The unit is switched off and freed before the detector is destroyed, so the callback cannot run
// against a destroyed handle. The handle is set to 0 afterwards, so a later setBpmDsp can start
// again.
void BPMMod::stopBpmDsp(snd::SoundEngine& analysis) {
    if (m_nBPMDsp != 0) {
        analysis.DSP_SetActive(m_nBPMDsp, false);
        analysis.DSP_Free(m_nBPMDsp);
        m_nBPMDsp = 0;
    }
    if (const std::intptr_t h = nBPMHandle()) {
        m_library->BPM_Destroy(h);
        m_nBPMHandle.store(0, std::memory_order_release);
    }
}

// With no detector this returns 0.0 without calling the library.
double BPMMod::getParameter(int nIndex) {
    const std::intptr_t h = nBPMHandle();
    return h != 0 ? m_library->BPM_getParameter(h, nIndex) : 0.0;
}

void* BPMMod::bpmDspCallback(void* dryBuffer, void* processedBuffer, int frames, void* userData) {
    auto* m = static_cast<BPMMod*>(userData);
    // The acquire load pairs with the release store in setBpmDsp, so a non-zero handle is seen
    // only after BPM_Create's work is visible.
    const std::intptr_t h = m->m_nBPMHandle.load(std::memory_order_acquire);
    if (h == 0 || dryBuffer == nullptr) return processedBuffer;
    BeatgaugeLoader& lib = *m->m_library;
    // In interleaved 16-bit stereo the short at index 2*i is frame i's left sample; the buffer
    // passes through unchanged.
    for (int i = 0; i < frames; ++i) lib.BPM_AddSample(h, lib.getShortIntFromArray(dryBuffer, 2 * i));
    return processedBuffer;
}

std::string tempoLibraryFile(int nDeck) {
    // Every deck number other than 2 gets deck 1's copy.
    return nDeck == 2 ? "beatgauge_2a.so" : "beatgauge_1a.so";
}

BPMMod& BPMMod_1a() {
    // A function-local static is built on the first call and lives until the program ends.
    static BPMMod m(appFile(tempoLibraryFile(1)));
    return m;
}

BPMMod& BPMMod_2a() {
    static BPMMod m(appFile(tempoLibraryFile(2)));
    return m;
}

BPMMod& bpmModule(int nDeck) {
    return nDeck == 2 ? BPMMod_2a() : BPMMod_1a();
}

std::string formatBPM(double nValue) {
    // NaN and infinities show as zero.
    if (!std::isfinite(nValue)) nValue = 0;
    // Two decimals, halves away from zero, as the display pattern rounds.
    const long long hundredths = std::llround(std::fabs(nValue) * 100.0);
    std::string whole = std::to_string(hundredths / 100);
    if (whole.size() < 2) whole.insert(0, 2 - whole.size(), '0');
    const int frac = static_cast<int>(hundredths % 100);
    std::string text = hundredths != 0 && nValue < 0 ? "-" : "";
    text += whole;
    text += NumberFormat::current().decimal;
    text += static_cast<char>('0' + frac / 10);
    text += static_cast<char>('0' + frac % 10);
    return text;
}

std::string tempoCaption(double nBPM, bool pitched, std::optional<int> beat) {
    // With a detector running, a zero tempo still gets its beat, for example "00.00 (0)".
    if (nBPM == 0 && !beat) return "000.00";
    std::string text = pitched ? "*" : "";
    text += formatBPM(nBPM);
    if (beat) text += " (" + std::to_string(*beat) + ")";
    return text;
}
