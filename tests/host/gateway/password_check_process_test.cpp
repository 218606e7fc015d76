/*
 * Checks passwords through a child process and pins what each side must answer. The first test
 * drives the gateway's side: real hashes go to the real program, to scripts that refuse or die,
 * and to a path that does not exist, and the yes or no that comes back is compared. The second
 * drives the child's side, feeding a request through a pipe and comparing the status returned. A
 * request is the hash, a line break, then the password.
 */
#include "host/gateway/PasswordCheckProcess.h"
#include "libs/gax40/Password.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using host::gateway::PasswordCheckProcess;

// A failed hash is recorded as a test failure and gives an empty text, so value() is called only
// on a success.
std::string hashOf(std::string_view password) {
    auto hashed = GAX40::Password::hash(password, GAX40::PasswordCost::Interactive);
    EXPECT_TRUE(hashed.ok());
    return hashed ? hashed.value() : std::string();
}

// A shell script standing in for the checker program.
std::filesystem::path checkerScript(const std::string& name, const std::string& body) {
    auto path = std::filesystem::temp_directory_path() / ("zemo-" + name + "-" + std::to_string(::getpid()));
    // The stream is a temporary, so the script is written and closed by the end of this line,
    // before it is made executable and started.
    std::ofstream(path) << "#!/bin/sh\n" << body << '\n';
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

TEST(PasswordCheckProcess, TheChildsAnswerIsTakenAndACheckItCannotMakeIsMadeInTheGateway) {
    std::string const hash = hashOf("clave-de-ana");
    // Killed once it has read the request, like a checker the system ends mid-check.
    auto const killed = checkerScript("killed-checker", "cat >/dev/null; kill -KILL $$");
    auto const sayingNo = checkerScript("no-checker", "cat >/dev/null; exit 1");
    struct Case {
        const char* what;
        std::filesystem::path program;
        const char* password;
        bool matches;
    };
    const Case cases[] = {
        {"the right password, checked by zemo check-password", ZEMO_PROGRAM, "clave-de-ana", true},
        {"a wrong password, checked by zemo check-password", ZEMO_PROGRAM, "clave-de-otro", false},
        {"a password one letter short", ZEMO_PROGRAM, "clave-de-an", false},
        // A child that says "no" is believed even for the right password: the answer is the child's.
        {"a child that always answers no", sayingNo, "clave-de-ana", false},
        {"no program to start: checked in the gateway", "/nonexistent/zemo", "clave-de-ana", true},
        {"no program to start, wrong password", "/nonexistent/zemo", "otra", false},
        {"a child killed mid-check: checked in the gateway", killed, "clave-de-ana", true},
        {"a child killed mid-check, wrong password", killed, "otra", false},
    };
    for (const Case& check : cases)
        EXPECT_EQ(PasswordCheckProcess(check.program)(hash, check.password), check.matches) << check.what;
    std::filesystem::remove(killed);
    std::filesystem::remove(sayingNo);
}

// What the hidden command answers for what the gateway writes to it.
TEST(PasswordCheckProcess, TheCommandAnswersWithItsExitStatus) {
    std::string const hash = hashOf("una clave\ncon salto");
    struct Case {
        const char* what;
        std::string input;
        int status;
    };
    // Only the first line break divides a request, so the password of the first case is both
    // lines, "una clave" and "con salto". Status 0 is a match, 1 is no match and 2 is input that
    // is no request.
    const Case cases[] = {
        {"a matching password, line break and all", hash + "\nuna clave\ncon salto", 0},
        {"a wrong password", hash + "\nuna clave", 1},
        {"an empty password", hash + "\n", 1},
        {"no line break: no request", hash, 2},
        {"nothing at all", "", 2},
        {"a hash that is no hash", "no es un hash\nuna clave\ncon salto", 1},
        {"a request far too long", hash + "\n" + std::string(70 * 1024, 'x'), 2},
    };
    for (const Case& check : cases) {
        std::array<int, 2> ends{};
        ASSERT_EQ(::pipe(ends.data()), 0);
        // The long case does not fit a pipe's buffer: the writer runs beside the reader.
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(ends[0]);
            // A write may take only part of the bytes, so the loop goes on from the count already
            // written.
            std::size_t done = 0;
            while (done < check.input.size()) {
                ssize_t wrote = ::write(ends[1], check.input.data() + done, check.input.size() - done);
                if (wrote <= 0)
                    break;
                done += static_cast<std::size_t>(wrote);
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        EXPECT_EQ(host::gateway::checkPasswordFromInput(ends[0]), check.status) << check.what;
        ::close(ends[0]);
        // The read end is closed before this wait: a writer still blocked on a full pipe then
        // ends, where waiting first could hang.
        int status = 0;
        ::waitpid(writer, &status, 0);
    }
}

} // namespace
