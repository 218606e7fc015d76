#pragma once

#include "platform/core/Result.h"

#include <linux/filter.h>
#include <memory>
#include <vector>

namespace host::gateway {

// The system calls a session process may make, as a seccomp program loaded just before it runs the
// session program: what that program calls on either engine, from its start to its end (files,
// memory, threads, its socket, a database server's socket, time, signals). Any other call fails
// with ENOSYS, which the C library takes for a kernel without it; threads and processes start
// only without new namespaces; a call of another architecture's ABI ends the process. So module
// code cannot reach the kernel's rarer interfaces (namespaces, tracing, io_uring, BPF, keyrings,
// mounting, loading modules). Built once by the gateway: libseccomp allocates, which a forked
// child of a threaded process must not; the child only loads the program.
class SessionFilter {
public:
    static platform::Result<std::shared_ptr<const SessionFilter>> build();

    // The program for prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, ...); it points into this object.
    sock_fprog program() const {
        return {static_cast<unsigned short>(m_code.size()), const_cast<sock_filter*>(m_code.data())};
    }

private:
    std::vector<sock_filter> m_code;
};

} // namespace host::gateway
