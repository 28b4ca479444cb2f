#pragma once
// Lowers RLIMIT_FSIZE for its lifetime: writes past the limit fail with EFBIG (the signal
// that would end the process is ignored), as on a full disk; holds for root too.

#include <sys/resource.h>
#include <csignal>

namespace kestrune::testkit {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit low = old;
        low.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isActive() const { return active; }

private:
    rlimit old {};
    bool active = false;
};

} // namespace kestrune::testkit
