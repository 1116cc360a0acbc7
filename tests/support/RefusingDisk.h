#pragma once
// A disk that refuses every write, for tests of what a failed write does: a file-size limit of
// 0 bytes makes the kernel fail each write to a regular file of this process (EFBIG), as a full
// disk would. Pipes and terminals are not affected, so test output still goes through.

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

/// While alive, every write to a regular file by this process fails.
class RefusingDisk {
public:
    RefusingDisk() {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the failing write must not end the process
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit none = old_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~RefusingDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    RefusingDisk(const RefusingDisk&) = delete;
    RefusingDisk& operator=(const RefusingDisk&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace testsupport
