// Opens one copy of the tempo library by its path and binds its seven routines. The copy is
// opened at the first call of one of the routines (or by load()); a missing file or routine is
// reported through status(), and every routine then does nothing and returns 0.
//
// Each loaded copy has its own process-wide state, so one loader per deck keeps the decks'
// detectors apart. Destroy every detector before the loader: its destructor closes the copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "beatgauge/beatgauge.h"
#include "foundation/Realtime.h"

class BeatgaugeLoader {
  public:
    enum class Status { NotLoaded, Loaded, MissingFile, MissingSymbol };

    explicit BeatgaugeLoader(std::string cPath);
    virtual ~BeatgaugeLoader();

    BeatgaugeLoader(const BeatgaugeLoader&) = delete;
    BeatgaugeLoader& operator=(const BeatgaugeLoader&) = delete;

    // Opens and binds the copy unless that was already tried; true when all seven are bound.
    // A failure is final: the loader does not try the file again.
    bool load();
    Status status() const { return m_status.load(std::memory_order_acquire); }
    const std::string& path() const { return m_cPath; }
    // What went wrong, empty while nothing did.
    std::string errorText() const;

    // The library's routines. The first call opens the copy; the deck makes that call
    // (BPM_Create) on its user-interface thread, so the feeding thread only finds it bound.
    intptr_t BPM_Create();
    void BPM_Destroy(intptr_t hDetector);
    void BPM_AddSample(intptr_t hDetector, float fSample);
    double BPM_getParameter(intptr_t hDetector, int32_t nIndex);
    int32_t BPM_setParameter(intptr_t hDetector, int32_t nIndex, double dValue);
    int16_t getShortIntFromArray(const void* pAddress, int32_t nIndex);
    float getFloatFromArray(const void* pAddress, int32_t nIndex);

  private:
    bool bound() {
        const Status s = m_status.load(std::memory_order_acquire);
        return s == Status::Loaded || (s == Status::NotLoaded && load());
    }

    std::string m_cPath;
    mutable rt::Mutex m_loadMutex;  // only while opening; never on the bound path
    std::atomic<Status> m_status{Status::NotLoaded};
    std::string m_cError;
    void* m_hLibrary = nullptr;

    BPM_CreateFn m_pCreate = nullptr;
    BPM_DestroyFn m_pDestroy = nullptr;
    BPM_AddSampleFn m_pAddSample = nullptr;
    BPM_getParameterFn m_pGetParameter = nullptr;
    BPM_setParameterFn m_pSetParameter = nullptr;
    getShortIntFromArrayFn m_pGetShortInt = nullptr;
    getFloatFromArrayFn m_pGetFloat = nullptr;
};
