#pragma once

#include <filesystem>
#include <string_view>

namespace host::gateway {

// Checks a password against its stored hash in a short-lived child process (`zemo check-password`).
// Each check maps, fills and unmaps 64 MiB of fresh memory, and the threads of one process take
// turns on the kernel's lock of their shared memory map: checks on the gateway's own threads stayed
// near 25 a second however many threads they had, while processes, each with a map of its own, keep
// pace with the cores. Starting the child costs about 15 ms against a check's 100 ms.
//
// A check the child cannot make (the program missing, the child killed) is made in this process
// instead, with a warning in the log, so that a sign-on never fails for it.
class PasswordCheckProcess {
public:
    explicit PasswordCheckProcess(std::filesystem::path program);

    bool operator()(std::string_view storedHash, std::string_view password) const;

private:
    std::filesystem::path m_program;
};

// `zemo check-password`: reads a stored hash up to the first line break from `input`, then the
// password as the rest. Returns the exit status: 0 when the password matches, 1 when not, 2 for input
// that is no such request.
int checkPasswordFromInput(int input);

} // namespace host::gateway
