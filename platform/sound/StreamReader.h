#pragma once
// The reader thread of one engine instance: decodes ahead for every stream that has a channel, so a
// slow disk or decoder never stalls the mixing thread.
#include <condition_variable>
#include <thread>
#include <vector>

#include "foundation/Realtime.h"
#include "platform/sound/Semaphore.h"

namespace snd {

class StreamSource;

class StreamReader {
  public:
    StreamReader();
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // User-interface thread.
    void add(StreamSource* s);
    // User-interface thread; returns once the reader no longer touches `s`.
    void remove(StreamSource* s);
    // Any thread, never blocks: there is room to fill or a seek to serve.
    void kick() noexcept { m_wake.post(); }

  private:
    void run();

    rt::Mutex m_mutex;  // never taken while mixing
    std::condition_variable_any m_idle;
    std::vector<StreamSource*> m_streams;
    StreamSource* m_busy = nullptr;
    bool m_stop = false;
    Semaphore m_wake;
    std::thread m_thread;
};

}  // namespace snd
