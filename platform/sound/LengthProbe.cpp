#include "platform/sound/LengthProbe.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/sound/StreamSource.h"

namespace snd {

namespace {

// The nice value of the probing threads (this thread alone: Linux sets it per thread).
constexpr int kBackgroundNice = 10;

ProbedLength probe(const std::string& path, MpegLength how) {
    ProbedLength r;
    std::unique_ptr<Decoder> dec = openDecoder(path, &r.refusal, how);
    if (!dec) {
        // The headers of an MPEG file that do not tell: the walk does.
        if (how == MpegLength::Header && r.refusal == OpenRefusal::None) return probe(path, MpegLength::Walk);
        return r;
    }
    if (!StreamSource::playable(*dec, &r.refusal)) return r;
    // As a stream gives its length in ms (Stream_GetLengthMs).
    const int64_t ms = dec->frames() * 1000 / dec->rate();
    r.ms = static_cast<int>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max()));
    r.exact = !dec->lengthFromHeaders();
    return r;
}

bool identityOfPath(const std::string& path, FileIdentity* id) {
    FILE* f = std::fopen(path.c_str(), "rb");
    const bool known = f && identityOf(f, id);
    if (f) std::fclose(f);
    return known;
}

}  // namespace

ProbedLength probeLength(const std::string& path) {
    return probe(path, MpegLength::Walk);
}

ProbedLength probeLengthQuickly(const std::string& path) {
    return probe(path, MpegLength::Header);
}

LengthProber::LengthProber(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i) m_threads.emplace_back([this] { run(); });
}

LengthProber::~LengthProber() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_work.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void LengthProber::request(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quick.insert(m_quick.end(), paths.begin(), paths.end());
        m_outstanding.fetch_add(paths.size());
    }
    m_work.notify_all();
}

// The user interface's side never waits for the lock: a probing thread, below it in priority,
// may be held off the processor while it has the lock, and the window would wait with it.
void LengthProber::take(std::vector<Result>& out) {
    std::unique_lock<std::mutex> lock(m_lock, std::try_to_lock);
    if (!lock || m_found.empty()) return;
    m_outstanding.fetch_sub(m_found.size());
    m_ready.store(0);
    std::move(m_found.begin(), m_found.end(), std::back_inserter(out));
    m_found.clear();
}

bool LengthProber::waitForResult(int ms) {
    for (int i = 0; i < ms && m_ready.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_ready.load() > 0;
}

std::size_t LengthProber::outstanding() const {
    return m_outstanding.load();
}

void LengthProber::hold(bool held) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held = held;
    }
    m_work.notify_all();
}

ProbedLength LengthProber::quick(const std::string& path) {
    FileIdentity file;
    const bool identified = identityOfPath(path, &file);
    if (identified) {
        std::lock_guard<std::mutex> lock(m_knownLock);
        auto it = m_known.find(path);
        if (it != m_known.end() && it->second.file == file) return it->second.length;
    }
    const ProbedLength r = probeLengthQuickly(path);
    if (identified && r.exact) {
        std::lock_guard<std::mutex> lock(m_knownLock);
        m_known[path] = {file, r};
    }
    return r;
}

ProbedLength LengthProber::exact(const std::string& path) {
    FileIdentity file;
    const bool identified = identityOfPath(path, &file);
    const ProbedLength r = probeLength(path);
    if (identified) {
        std::lock_guard<std::mutex> lock(m_knownLock);
        m_known[path] = {file, r};
    }
    return r;
}

void LengthProber::run() {
    // Below the user interface's thread: a walk is background work, the window is not.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_work.wait(lock, [&] { return m_stop || (!m_held && (!m_quick.empty() || !m_exact.empty())); });
        if (m_stop) return;
        // Every quick probe asked for comes before the walks of the true lengths.
        const bool first = !m_quick.empty();
        std::string path = std::move(first ? m_quick.front() : m_exact.front());
        (first ? m_quick : m_exact).pop_front();
        lock.unlock();
        const ProbedLength r = first ? quick(path) : exact(path);
        lock.lock();
        if (first && !r.exact) {
            m_exact.push_back(path);
            m_outstanding.fetch_add(1);
        }
        m_found.push_back({std::move(path), r});
        m_ready.fetch_add(1);
    }
}

}  // namespace snd
