#pragma once
// Track lengths for a list of many files, found off the user interface's thread.
//
// probeLength gives what the scan engine's length probe gives (the file opened as a stream, then
// its length in ms), the true length also of a long MPEG file, which is walked here rather than in
// the background. probeLengthQuickly gives an MPEG file's length from its headers where they
// agree with the file (MpegHeader.h), without the walk; every other file as probeLength does.
//
// LengthProber runs them on threads of its own: each path asked for is probed quickly, in the
// order asked, and a length from headers is followed by the true one, after every quick probe
// asked for meanwhile. The true lengths are kept by the file's identity, so a file probed again
// unchanged costs no walk. The user interface takes the results when it has time for them.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/sound/Decoder.h"

namespace snd {

struct ProbedLength {
    int ms = 0;  // 0 when the file cannot be opened as a stream (refusal says why)
    OpenRefusal refusal = OpenRefusal::None;
    bool exact = true;  // false: from an MPEG file's headers; the true length follows
};

ProbedLength probeLength(const std::string& path);
ProbedLength probeLengthQuickly(const std::string& path);

class LengthProber {
  public:
    struct Result {
        std::string path;
        ProbedLength length;
    };

    explicit LengthProber(int threads = 2);
    // Ends the probe in progress at its end and the threads with it.
    ~LengthProber();
    LengthProber(const LengthProber&) = delete;
    LengthProber& operator=(const LengthProber&) = delete;

    void request(const std::vector<std::string>& paths);
    // Moves the results found so far to the end of `out`, in the order found (none when a probing
    // thread has the lock just then: the next call takes them).
    void take(std::vector<Result>& out);
    // Waits up to ms for a result to take; true when there is one.
    bool waitForResult(int ms);
    // Probes asked for (quick and true ones) whose results have not been taken yet.
    std::size_t outstanding() const;
    // For tests: while held, no probe starts.
    void hold(bool held);

  private:
    void run();
    ProbedLength quick(const std::string& path);
    ProbedLength exact(const std::string& path);

    std::mutex m_lock;
    std::condition_variable m_work;
    std::deque<std::string> m_quick, m_exact;
    std::vector<Result> m_found;
    std::atomic<std::size_t> m_outstanding{0};
    std::atomic<std::size_t> m_ready{0};  // results found and not taken
    bool m_stop = false, m_held = false;
    std::mutex m_knownLock;
    struct Known {
        FileIdentity file;
        ProbedLength length;
    };
    std::unordered_map<std::string, Known> m_known;  // true lengths by path, for the file then
    std::vector<std::thread> m_threads;
};

}  // namespace snd
