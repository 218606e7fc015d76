#include "host/gateway/SpawnSession.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host::gateway {

namespace {

struct Report {
    SpawnStep step;
    int error;
};

platform::Error failed(const std::string& what, int error) {
    return platform::makeError(platform::ErrorCategory::Internal,
                               "No se pudo iniciar la sesión: " + what + ": " + std::strerror(error),
                               std::to_string(error));
}

[[noreturn]] void fail(int report, SpawnStep step) {
    Report sent{step, errno};
    (void)!::write(report, &sent, sizeof sent);
    ::_exit(127);
}

} // namespace

std::optional<SpawnStep> becomeUser(const SessionUser& user) {
    if (::syscall(SYS_setgroups, 0, nullptr) != 0)
        return SpawnStep::Groups;
    if (::syscall(SYS_setresgid, user.gid, user.gid, user.gid) != 0)
        return SpawnStep::Group;
    if (::syscall(SYS_setresuid, user.uid, user.uid, user.uid) != 0)
        return SpawnStep::User;
    uid_t real = 0, effective = 0, saved = 0;
    gid_t realGroup = 0, effectiveGroup = 0, savedGroup = 0;
    bool const dropped = ::getresuid(&real, &effective, &saved) == 0 && real == user.uid &&
                         effective == user.uid && saved == user.uid &&
                         ::getresgid(&realGroup, &effectiveGroup, &savedGroup) == 0 &&
                         realGroup == user.gid && effectiveGroup == user.gid && savedGroup == user.gid;
    if (!dropped || ::syscall(SYS_setresuid, 0, 0, 0) == 0 || ::syscall(SYS_setresgid, 0, 0, 0) == 0) {
        errno = EPERM;
        return SpawnStep::RootReachable;
    }
    return std::nullopt;
}

const char* describe(SpawnStep step) {
    switch (step) {
    case SpawnStep::Channel:
        return "el socket de la sesión";
    case SpawnStep::CloseOthers:
        return "cerrar los demás descriptores";
    case SpawnStep::Groups:
        return "dejar los grupos suplementarios";
    case SpawnStep::Group:
        return "tomar el grupo del usuario de las sesiones";
    case SpawnStep::User:
        return "tomar el usuario de las sesiones";
    case SpawnStep::RootReachable:
        return "el proceso podía volver a ser root";
    case SpawnStep::NoNewPrivileges:
        return "PR_SET_NO_NEW_PRIVS";
    case SpawnStep::Filter:
        return "el filtro de llamadas al sistema";
    case SpawnStep::Exec:
        return "ejecutar el programa";
    }
    return "?";
}

namespace {

// The child, between fork and exec: system calls only, nothing that allocates or locks. The
// identity calls are the raw system calls, which change this one thread, the only one a forked
// child has.
[[noreturn]] void becomeSession(char* const argv[], char* const envp[], int channel, int report,
                                const std::optional<SessionUser>& user, const SessionFilter* filter) {
    if (::dup2(channel, sessionChannelFd) < 0)
        fail(report, SpawnStep::Channel);
    // The report pipe stays open (it closes on exec); everything else above the socket goes.
    if (::syscall(SYS_close_range, sessionChannelFd + 1, report - 1, 0) != 0 ||
        ::syscall(SYS_close_range, report + 1, ~0U, 0) != 0)
        fail(report, SpawnStep::CloseOthers);
    if (user)
        if (auto step = becomeUser(*user))
            fail(report, *step);
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        fail(report, SpawnStep::NoNewPrivileges);
    if (filter) {
        sock_fprog program = filter->program();
        if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) != 0)
            fail(report, SpawnStep::Filter);
    }
    ::execve(argv[0], argv, envp);
    fail(report, SpawnStep::Exec);
}

// A copy of `fd` at 10 or above, close-on-exec: moving the socket to 3 must not find it already
// there (the move would keep its close-on-exec flag), and the report pipe must sit above the socket.
int above(int fd) {
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
}

} // namespace

platform::Result<pid_t> spawnSession(char* const argv[], char* const envp[], int channel,
                                     const std::optional<SessionUser>& user, const SessionFilter* filter) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return failed("pipe", errno);
    int const reading = pipe[0];
    int const report = above(pipe[1]);
    ::close(pipe[1]);
    int const child = above(channel);
    if (report < 0 || child < 0) {
        int error = errno;
        for (int fd : {reading, report, child})
            if (fd >= 0)
                ::close(fd);
        return failed("fcntl", error);
    }
    pid_t pid = ::fork();
    if (pid == 0)
        becomeSession(argv, envp, child, report, user, filter);
    int const forkError = errno;
    ::close(report);
    ::close(child);
    if (pid < 0) {
        ::close(reading);
        return failed("fork", forkError);
    }
    // Nothing comes through the pipe when the program ran: exec closed it.
    Report got{};
    ssize_t size = 0;
    do
        size = ::read(reading, &got, sizeof got);
    while (size < 0 && errno == EINTR);
    ::close(reading);
    if (size == 0)
        return pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (size != static_cast<ssize_t>(sizeof got))
        return failed("el proceso terminó al iniciarse", EIO);
    return failed(describe(got.step), got.error);
}

} // namespace host::gateway
