/*
 * Opens the library file with dlopen on first need, binds the seven exported routines by name with
 * dlsym, and forwards each wrapper call to its bound pointer. load() runs under the load mutex and
 * records one final Status in an atomic. The wrappers check that status through bound(), which
 * calls load() only while the status is still NotLoaded. The pointers are written before the
 * release store of Loaded, so a thread that reads Loaded with acquire ordering also sees them.
 */
#include "beatgauge/BeatgaugeLoader.h"

#include <dlfcn.h>

#include <utility>

namespace {
template <typename Fn>
bool bindRoutine(void* hLibrary, const char* cName, Fn& target, std::string& cError) {
    dlerror();
    void* p = dlsym(hLibrary, cName);
    if (p == nullptr) {
        // Only the first missing name is recorded, because a filled message is never overwritten.
        if (cError.empty()) cError = std::string("missing routine ") + cName;
        return false;
    }
    target = reinterpret_cast<Fn>(p);
    return true;
}
}  // namespace

BeatgaugeLoader::BeatgaugeLoader(std::string cPath) : m_cPath(std::move(cPath)) {}

BeatgaugeLoader::~BeatgaugeLoader() {
    // m_hLibrary is set only on success; each failure path closes its own handle.
    if (m_hLibrary != nullptr) dlclose(m_hLibrary);
}

bool BeatgaugeLoader::load() {
    std::lock_guard<rt::Mutex> lock(m_loadMutex);
    // Relaxed is enough here because the status only changes while this mutex is held.
    const Status s = m_status.load(std::memory_order_relaxed);
    // A second caller that also saw NotLoaded in bound() waits here and returns the first
    // attempt's outcome.
    if (s != Status::NotLoaded) return s == Status::Loaded;

    // RTLD_LOCAL keeps this copy's symbols to itself; a second file gets a second copy.
    void* h = dlopen(m_cPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char* e = dlerror();
        // dlerror may return null, so the path makes the fallback message.
        m_cError = e != nullptr ? e : ("cannot open " + m_cPath);
        m_status.store(Status::MissingFile, std::memory_order_release);
        return false;
    }
    bool ok = bindRoutine(h, "BPM_Create", m_pCreate, m_cError);
    // The call comes before "&& ok" so every routine is still looked up after an earlier miss.
    ok = bindRoutine(h, "BPM_Destroy", m_pDestroy, m_cError) && ok;
    ok = bindRoutine(h, "BPM_AddSample", m_pAddSample, m_cError) && ok;
    ok = bindRoutine(h, "BPM_getParameter", m_pGetParameter, m_cError) && ok;
    ok = bindRoutine(h, "BPM_setParameter", m_pSetParameter, m_cError) && ok;
    ok = bindRoutine(h, "getShortIntFromArray", m_pGetShortInt, m_cError) && ok;
    ok = bindRoutine(h, "getFloatFromArray", m_pGetFloat, m_cError) && ok;
    if (!ok) {
        // Pointers bound before the miss stay set, but the status never becomes Loaded, so bound()
        // never calls them.
        dlclose(h);
        m_status.store(Status::MissingSymbol, std::memory_order_release);
        return false;
    }
    m_hLibrary = h;
    m_status.store(Status::Loaded, std::memory_order_release);
    return true;
}

std::string BeatgaugeLoader::errorText() const {
    std::lock_guard<rt::Mutex> lock(m_loadMutex);
    return m_cError;
}

intptr_t BeatgaugeLoader::BPM_Create() {
    // On the first call, bound() may open the library here.
    return bound() ? m_pCreate() : 0;
}

void BeatgaugeLoader::BPM_Destroy(intptr_t hDetector) {
    if (bound()) m_pDestroy(hDetector);
}

void BeatgaugeLoader::BPM_AddSample(intptr_t hDetector, float fSample) {
    if (bound()) m_pAddSample(hDetector, fSample);
}

double BeatgaugeLoader::BPM_getParameter(intptr_t hDetector, int32_t nIndex) {
    return bound() ? m_pGetParameter(hDetector, nIndex) : 0.0;
}

int32_t BeatgaugeLoader::BPM_setParameter(intptr_t hDetector, int32_t nIndex, double dValue) {
    return bound() ? m_pSetParameter(hDetector, nIndex, dValue) : 0;
}

int16_t BeatgaugeLoader::getShortIntFromArray(const void* pAddress, int32_t nIndex) {
    return bound() ? m_pGetShortInt(pAddress, nIndex) : 0;
}

float BeatgaugeLoader::getFloatFromArray(const void* pAddress, int32_t nIndex) {
    return bound() ? m_pGetFloat(pAddress, nIndex) : 0.0f;
}
