#include "platform/sound/StreamReader.h"

#include <pthread.h>

#include <algorithm>

#include "platform/sound/StreamSource.h"

namespace snd {

StreamReader::StreamReader() : m_thread([this] { run(); }) {}

StreamReader::~StreamReader() {
    {
        std::lock_guard<rt::Mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.post();
    m_thread.join();
}

void StreamReader::add(StreamSource* s) {
    {
        std::lock_guard<rt::Mutex> lock(m_mutex);
        if (std::find(m_streams.begin(), m_streams.end(), s) == m_streams.end()) m_streams.push_back(s);
    }
    m_wake.post();
}

void StreamReader::remove(StreamSource* s) {
    std::unique_lock<rt::Mutex> lock(m_mutex);
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), s), m_streams.end());
    m_idle.wait(lock, [&] { return m_busy != s; });
}

void StreamReader::run() {
    pthread_setname_np(pthread_self(), "snd-reader");
    std::unique_lock<rt::Mutex> lock(m_mutex);
    while (!m_stop) {
        bool worked = false;
        // One chunk per stream and round, so a stream far behind does not starve the others.
        for (size_t i = 0; i < m_streams.size() && !m_stop; ++i) {
            StreamSource* s = m_streams[i];
            m_busy = s;
            lock.unlock();
            bool did = s->fillOne();
            lock.lock();
            m_busy = nullptr;
            m_idle.notify_all();
            worked = worked || did;
        }
        if (!worked && !m_stop) {
            lock.unlock();
            // Woken when a chunk has been used, a seek wants serving or a stream comes or goes.
            m_wake.waitFor(500);
            lock.lock();
        }
    }
}

}  // namespace snd
