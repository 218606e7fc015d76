#include "host/gateway/SessionFilter.h"

#include <cerrno>
#include <cstring>
#include <linux/sched.h>
#include <seccomp.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace host::gateway {

namespace {

// What the session program calls, seen on both engines over every screen, report and export:
// the C library's start and its threads, files and folders of the data, memory, its socket and a
// database server's, time, signals and random bytes.
constexpr const char* allowed[] = {
    // the program starting, the module library loading, exiting
    "execve", "arch_prctl", "set_tid_address", "set_robust_list", "rseq", "prlimit64", "brk", "mmap",
    "munmap", "mprotect", "mremap", "madvise", "exit", "exit_group", "getpid", "gettid", "getuid", "geteuid",
    "getgid", "getegid", "getresuid", "getresgid", "uname", "sysinfo", "sched_getaffinity", "sched_yield",
    "getrandom", "prctl",
    // files and folders
    "openat", "open", "close", "read", "write", "pread64", "pwrite64", "readv", "writev", "lseek",
    "newfstatat", "fstat", "stat", "lstat", "statx", "statfs", "fstatfs", "access", "faccessat", "faccessat2",
    "readlink", "readlinkat", "getcwd", "chdir", "fchdir", "mkdir", "mkdirat", "rename", "renameat",
    "renameat2", "unlink", "unlinkat", "rmdir", "ftruncate", "fsync", "fdatasync", "fallocate", "fcntl",
    "flock", "getdents64", "dup", "dup2", "dup3", "fchmod", "fchown", "umask", "ioctl", "pipe2", "eventfd2",
    // waiting, threads and time
    "futex", "poll", "ppoll", "select", "pselect6", "epoll_create1", "epoll_ctl", "epoll_wait", "epoll_pwait",
    "nanosleep", "clock_nanosleep", "clock_gettime", "clock_getres", "gettimeofday", "timerfd_create",
    "timerfd_settime", "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "sigaltstack", "tgkill", "kill",
    "wait4", "vfork", "fork", "getppid", "fadvise64",
    // sockets: its own, and a database server's
    "socket", "connect", "sendto", "recvfrom", "sendmsg", "recvmsg", "shutdown", "getsockopt", "setsockopt",
    "getsockname", "getpeername"};

// New namespaces, which would give module code a root of its own to reach the kernel with.
constexpr std::uint64_t namespaces =
    CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

platform::Error failed(const std::string& what, int error) {
    return platform::makeError(platform::ErrorCategory::Internal,
                               "No se pudo preparar el filtro de llamadas de las sesiones: " + what + ": " +
                                   std::strerror(error),
                               std::to_string(error));
}

// Releases the libseccomp context on every way out.
struct Context {
    scmp_filter_ctx value;
    ~Context() { seccomp_release(value); }
};

} // namespace

platform::Result<std::shared_ptr<const SessionFilter>> SessionFilter::build() {
    // ENOSYS: the C library then does without (clone3 falls back to clone, which is checked below).
    Context context{seccomp_init(SCMP_ACT_ERRNO(ENOSYS))};
    if (!context.value)
        return failed("seccomp_init", ENOMEM);
    for (const char* name : allowed) {
        int const call = seccomp_syscall_resolve_name(name);
        if (call == __NR_SCMP_ERROR)
            continue; // not a call of this architecture
        if (int error = seccomp_rule_add(context.value, SCMP_ACT_ALLOW, call, 0); error != 0)
            return failed(name, -error);
    }
    // clone only when its flags (argument 0) ask for none of the namespaces. Spelled out rather than
    // with SCMP_A0, whose compound literal is not C++.
    scmp_arg_cmp const noNamespaces{.arg = 0, .op = SCMP_CMP_MASKED_EQ, .datum_a = namespaces, .datum_b = 0};
    if (int error = seccomp_rule_add(context.value, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1, noNamespaces);
        error != 0)
        return failed("clone", -error);

    // libseccomp writes the program to a descriptor; a memory file takes it back.
    int fd = ::memfd_create("zemo-session-filter", MFD_CLOEXEC);
    if (fd < 0)
        return failed("memfd_create", errno);
    int error = -seccomp_export_bpf(context.value, fd);
    auto filter = std::shared_ptr<SessionFilter>(new SessionFilter());
    off_t const size = error == 0 ? ::lseek(fd, 0, SEEK_END) : -1;
    if (error == 0 && (size <= 0 || size % static_cast<off_t>(sizeof(sock_filter)) != 0))
        error = EIO;
    if (error == 0) {
        filter->m_code.resize(static_cast<std::size_t>(size) / sizeof(sock_filter));
        if (::pread(fd, filter->m_code.data(), static_cast<std::size_t>(size), 0) != size)
            error = errno ? errno : EIO;
    }
    ::close(fd);
    if (error != 0)
        return failed("seccomp_export_bpf", error);
    return std::shared_ptr<const SessionFilter>(std::move(filter));
}

} // namespace host::gateway
