// The first start of the gateway on a fresh data folder: it creates the administrator and shows its
// password once on standard output, never in the log, and later starts show nothing of it.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

// The word after "usuario administrador "admin" con la clave:", or nothing when there is none.
std::string shownPassword(const std::string& out) {
    const std::string announcement = "usuario administrador \"admin\" con la clave:";
    const std::size_t at = out.find(announcement);
    if (at == std::string::npos)
        return {};
    std::istringstream rest(out.substr(at + announcement.size()));
    std::string word;
    rest >> word;
    return word;
}

struct Served {
    bool listened = false;
    std::string out;
    std::string log;
};

// Starts `zemo serve` on a free loopback port, waits until it says where it listens, stops it with
// SIGTERM and returns what it wrote on standard output and standard error.
Served serveOnce(const std::filesystem::path& data, const std::filesystem::path& scratch) {
    // Files of their own for each start, so that one start's words are never read as another's.
    static int starts = 0;
    ++starts;
    const auto outFile = scratch / ("out" + std::to_string(starts) + ".txt");
    const auto logFile = scratch / ("log" + std::to_string(starts) + ".txt");
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(log, 2);
        ::execl(ZEMO_PROGRAM, ZEMO_PROGRAM, "serve", "--data", data.c_str(), "--listen", "127.0.0.1:0",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Served served;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (readFile(outFile).find("ZEMO escucha en http://127.0.0.1:") != std::string::npos) {
            served.listened = true;
            break;
        }
        if (::waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
        ::kill(child, SIGTERM);
        ::waitpid(child, &status, 0);
    }
    served.out = readFile(outFile);
    served.log = readFile(logFile);
    return served;
}

TEST(FirstRun, TheAdministratorsPasswordIsShownOnceAndNeverLogged) {
    unsetenv("ZEMO_DATABASE");
    unsetenv("ZEMO_MODULE");
    const auto root =
        std::filesystem::temp_directory_path() / ("zemo-first-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    setenv("ZEMO_DATA", root.c_str(), 1);
    const auto data = root / "data";

    Served first = serveOnce(data, root);
    ASSERT_TRUE(first.listened) << first.out << first.log;
    const std::string password = shownPassword(first.out);
    ASSERT_FALSE(password.empty()) << first.out;
    EXPECT_GE(password.size(), 16u);
    EXPECT_EQ(first.log.find(password), std::string::npos) << "the password reached the log";
    // The announcement comes before the address, so it is not lost among later lines.
    EXPECT_LT(first.out.find(password), first.out.find("ZEMO escucha"));

    // The administrator exists now, and only as a hash: a second start shows no password.
    Served second = serveOnce(data, root);
    ASSERT_TRUE(second.listened) << second.out << second.log;
    EXPECT_EQ(second.out.find("clave"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find(password), std::string::npos);
    EXPECT_EQ(readFile(data / "zemo.sqlite").find(password), std::string::npos)
        << "the password is stored in the clear";

    std::filesystem::remove_all(root);
}

} // namespace
