#pragma once
// While one lives, every write of this process past `bytes` into a file fails (EFBIG), as on a
// full disk: the kernel's file-size limit, which holds for the super-user too. Files up to that
// size, renames and removals still work. Keep it to the few calls under test: it holds for every
// thread of the process.
#include <signal.h>
#include <sys/resource.h>

class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // A write past the limit also raises SIGXFSZ, which would end the process.
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit m_before{};
    sighandler_t m_signal;
};
