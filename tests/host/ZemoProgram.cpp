/*
 * Runs the program through the shell, reading its standard output from a pipe until it closes;
 * standard error goes to a temporary file, read and removed once the program has ended.
 */
#include "ZemoProgram.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace hosttest {

Ran runZemo(const std::string& arguments) {
    Ran ran;
    static int runs = 0;
    const auto errFile = std::filesystem::temp_directory_path() /
                         ("zemo-host-err-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    const std::string command =
        std::string("'") + ZEMO_PROGRAM + "' " + arguments + " 2>'" + errFile.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return ran;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        ran.out.append(buffer.data(), read);
    const int status = pclose(pipe);
    // Without a normal exit there is no exit code, and the status is -1, as it is when popen
    // fails.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream err;
    err << std::ifstream(errFile, std::ios::binary).rdbuf();
    ran.err = err.str();
    std::filesystem::remove(errFile);
    return ran;
}

} // namespace hosttest
