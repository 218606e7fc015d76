// zemo_load: many users paging and typing in the policies browse at once, each over its own
// WebSocket, as a browser would (sign-on, the frame, the menu item, then numbered inputs). For each
// input it takes the time from sending it to its `taken`, and counts the updates that came before
// and their bytes. It speaks only to a gateway on this machine's loopback address; every loop is
// bounded in count, and the whole run in time (a run still going after five minutes ends the
// program with an error).
//
// Usage: zemo_load PORT SESSIONS INPUTS   (user and password in ZEMO_BENCH_USER, ZEMO_BENCH_PASSWORD)
// ZEMO_LOAD_ONLY_PAGEDOWN=1 sends only PgDn. With ZEMO_LOAD_GATEWAY set to the gateway's process id it
// also reads, from /proc, the CPU time its session processes spent on the inputs and their memory (PSS).

#include <algorithm>
#include <atomic>
#include <barrier>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using boost::asio::ip::tcp;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* host = "127.0.0.1";
// However loaded the machine, a run that has not ended after this long is stopped and reported.
constexpr auto runTimeout = std::chrono::minutes(5);

enum class InputKind { PageDown, PageUp, Locator };
constexpr const char* kindNames[] = {"PgDn", "PgUp", "locator typed"};

struct Sample {
    InputKind kind;
    double microseconds;
    int updates;
    std::size_t updateBytes; // the text of those updates, as received
};

struct Settings {
    std::string port, user, password;
    int sessions = 0;
    int inputs = 0;
    bool onlyPageDown = false;
};

// What the gateway's session processes hold together: CPU seconds spent so far and proportional
// memory, read from /proc.
struct ProcessUse {
    double cpuSeconds = 0;
    double pssMegabytes = 0;
    int processes = 0;

    // CPU seconds of one process, from the 14th and 15th fields of its stat line.
    static std::optional<double> cpuOf(long pid, long* parent = nullptr) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            return std::nullopt;
        // After "pid (name)": state ppid ... utime stime.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::vector<std::string> fields;
        for (std::string field; rest >> field && fields.size() < 13;)
            fields.push_back(field);
        if (fields.size() < 13)
            return std::nullopt;
        if (parent)
            *parent = std::atol(fields[1].c_str());
        return static_cast<double>(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) /
               static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    double gatewaySeconds = 0;
    double clientSeconds = 0;

    static ProcessUse of(long gateway) {
        ProcessUse use;
        use.gatewaySeconds = cpuOf(gateway).value_or(0);
        use.clientSeconds = cpuOf(::getpid()).value_or(0);
        DIR* proc = opendir("/proc");
        if (!proc)
            return use;
        while (dirent* entry = readdir(proc)) {
            long pid = std::atol(entry->d_name);
            if (pid <= 0)
                continue;
            long parent = 0;
            std::optional<double> cpu = cpuOf(pid, &parent);
            if (!cpu || parent != gateway)
                continue;
            ++use.processes;
            use.cpuSeconds += *cpu;
            std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
            for (std::string row; std::getline(rollup, row);) {
                if (row.rfind("Pss:", 0) == 0)
                    use.pssMegabytes += std::atof(row.c_str() + 4) / 1024.0;
            }
        }
        closedir(proc);
        return use;
    }
};

// Windows whose `open` came before the `taken` of the input that opened them, over all sessions.
std::atomic<int> openedEarly{0};

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string formEscape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

class Session {
public:
    Session(const Settings& settings, int number, std::atomic<const char*>& stage)
        : m_settings(settings), m_number(number), m_stage(stage) {}

    // Signs on, opens the policies browse and makes it idle; throws Failure on any fault.
    void open() {
        m_stage = "sign-on";
        m_cookie = signOn();
        m_stage = "the frame's window";
        tcp::resolver resolver(m_io);
        boost::asio::connect(m_ws.next_layer(), resolver.resolve(host, m_settings.port));
        m_ws.set_option(websocket::stream_base::decorator([this](websocket::request_type& request) {
            request.set(http::field::cookie, m_cookie);
            request.set(http::field::origin, origin());
        }));
        m_ws.handshake(std::string(host) + ":" + m_settings.port, "/ws");
        m_ws.text(true);
        send({{"type", "resync"}});
        json frame = waitForOpen([](const json& w) { return w.value("frame", false); });
        std::uint64_t const frameId = frame["id"].get<std::uint64_t>();
        m_stage = "the menu item taken";
        input(
            {{"type", "accept"}, {"window", frameId}, {"control", numberOf(frame, "?CONFIGURACIONPOLIZAS")}},
            frameId);
        m_stage = "the browse's window";
        json browse =
            waitForOpen([](const json& w) { return w.value("caption", "") == "Polizas de Seguros"; });
        m_browse = browse["id"].get<std::uint64_t>();
        m_list = numberOf(browse, "?BROWSE:1");
        m_locator = numberOf(browse, "?POL:NRO_POLIZA");
        // Once a numbered input is taken the browse has done everything its opening started.
        m_stage = "the browse's first input taken";
        input({{"type", "focus"}, {"window", m_browse}, {"control", m_list}}, m_browse);
        m_stage = "the others to open theirs";
    }

    // One input of the run: mostly pages down, sometimes up, and every fifth a policy number typed.
    Sample step(int i) {
        InputKind kind = m_settings.onlyPageDown ? InputKind::PageDown
                         : i % 5 == 4            ? InputKind::Locator
                         : i % 5 == 3            ? InputKind::PageUp
                                                 : InputKind::PageDown;
        json message = {{"window", m_browse}};
        switch (kind) {
        case InputKind::PageDown:
        case InputKind::PageUp:
            message["type"] = "key";
            message["control"] = m_list;
            message["key"] = kind == InputKind::PageDown ? 34 : 33;
            break;
        case InputKind::Locator: {
            char number[16];
            std::snprintf(number, sizeof number, "P%09d", (m_number * 7919 + i * 104729) % 1000000);
            message["type"] = "accept";
            message["control"] = m_locator;
            message["value"] = number;
            break;
        }
        }
        m_stage = "an input taken";
        auto const start = Clock::now();
        auto const [updates, bytes] = input(std::move(message), m_browse);
        std::chrono::duration<double, std::micro> const took = Clock::now() - start;
        return {kind, took.count(), updates, bytes};
    }

    void close() {
        m_stage = "sign-off";
        beast::error_code ignored;
        m_ws.close(websocket::close_code::normal, ignored);
        signOff();
    }

private:
    std::string origin() const { return std::string("http://") + host + ":" + m_settings.port; }

    http::response<http::string_body> post(const std::string& target, const std::string& body,
                                           const std::string& cookie) {
        tcp::socket socket(m_io);
        tcp::resolver resolver(m_io);
        boost::asio::connect(socket, resolver.resolve(host, m_settings.port));
        http::request<http::string_body> request(http::verb::post, target, 11);
        request.set(http::field::host, std::string(host) + ":" + m_settings.port);
        request.set(http::field::origin, origin());
        request.set(http::field::content_type, "application/x-www-form-urlencoded");
        if (!cookie.empty())
            request.set(http::field::cookie, cookie);
        request.body() = body;
        request.prepare_payload();
        http::write(socket, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response);
        return response;
    }

    std::string signOn() {
        // The gateway takes one sign-on at a time per name and address and refuses the others, so
        // the users sign on in turn.
        static std::mutex oneAtATime;
        std::lock_guard lock(oneAtATime);
        auto response =
            post("/signon",
                 "user=" + formEscape(m_settings.user) + "&password=" + formEscape(m_settings.password), "");
        std::string cookie(response[http::field::set_cookie]);
        if (cookie.empty())
            throw Failure("sign-on refused: " + std::string(response[http::field::location]));
        return cookie.substr(0, cookie.find(';'));
    }

    void signOff() {
        try {
            post("/signoff", "", m_cookie);
        } catch (const std::exception&) {
            // The session ends on its own once its browser is gone.
        }
    }

    void send(const json& message) { m_ws.write(boost::asio::buffer(message.dump())); }

    json receive() {
        m_buffer.clear();
        beast::error_code error;
        m_ws.read(m_buffer, error);
        if (error)
            throw Failure("read: " + error.message());
        return json::parse(beast::buffers_to_string(m_buffer.data()));
    }

    // A window opens on its own thread, so its `open` may come before the `taken` of the input that
    // opened it (a menu item starts the browse's thread, then the menu's input is taken): every
    // `open` read meanwhile is kept here for the wait that follows.
    template <typename Match> json waitForOpen(Match match) {
        for (auto kept = m_opened.begin(); kept != m_opened.end(); ++kept) {
            if (match(*kept)) {
                json window = std::move(*kept);
                m_opened.erase(kept);
                return window;
            }
        }
        for (int i = 0; i < 1000; ++i) {
            json message = receive();
            if (message["type"] == "open" && match(message["window"]))
                return message["window"];
            if (message["type"] == "failed" || message["type"] == "ended")
                throw Failure("session: " + message.dump());
        }
        throw Failure("the window did not open");
    }

    // Sends a numbered input and reads until it is taken; returns how many updates came meanwhile
    // and their size.
    std::pair<int, std::size_t> input(json message, std::uint64_t window) {
        message["seq"] = ++m_seq;
        send(message);
        int updates = 0;
        std::size_t bytes = 0;
        for (int i = 0; i < 1000; ++i) {
            json answer = receive();
            const std::string type = answer.value("type", "");
            if (type == "update" && answer.value("id", std::uint64_t{0}) == window) {
                ++updates;
                bytes += m_buffer.size();
            } else if (type == "open") {
                m_opened.push_back(std::move(answer["window"]));
                ++openedEarly;
            } else if (type == "refused")
                throw Failure("refused: " + answer.dump());
            else if (type == "taken" && answer.value("seq", std::uint64_t{0}) == m_seq)
                return {updates, bytes};
        }
        throw Failure("no taken for " + message.dump());
    }

    static int numberOf(const json& window, const char* name) {
        for (const json& control : window["controls"]) {
            if (control["name"] == name)
                return control["number"].get<int>();
        }
        throw Failure(std::string("no control ") + name);
    }

    const Settings& m_settings;
    int m_number;
    // What the session waits for, for the watchdog to tell.
    std::atomic<const char*>& m_stage;
    boost::asio::io_context m_io;
    websocket::stream<tcp::socket> m_ws{m_io};
    beast::flat_buffer m_buffer;
    std::string m_cookie;
    std::uint64_t m_seq = 0;
    std::vector<json> m_opened;
    std::uint64_t m_browse = 0;
    int m_list = 0;
    int m_locator = 0;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void report(const char* name, const std::vector<Sample>& samples, std::optional<InputKind> kind) {
    std::vector<double> times;
    int updates = 0, mostUpdates = 0;
    std::size_t bytes = 0;
    for (const Sample& s : samples) {
        if (kind && s.kind != *kind)
            continue;
        times.push_back(s.microseconds / 1000.0);
        updates += s.updates;
        bytes += s.updateBytes;
        mostUpdates = std::max(mostUpdates, s.updates);
    }
    if (times.empty())
        return;
    double const count = static_cast<double>(times.size());
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f | %.2f | %d | %.0f |\n", name, times.size(),
                percentile(times, 0.5), percentile(times, 0.95), percentile(times, 0.99),
                *std::max_element(times.begin(), times.end()), static_cast<double>(updates) / count,
                mostUpdates, static_cast<double>(bytes) / count);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zemo_load PORT SESSIONS INPUTS\n");
        return 2;
    }
    Settings settings;
    settings.port = argv[1];
    settings.sessions = std::clamp(std::atoi(argv[2]), 1, 1000);
    settings.inputs = std::clamp(std::atoi(argv[3]), 1, 100000);
    const char* user = std::getenv("ZEMO_BENCH_USER");
    const char* password = std::getenv("ZEMO_BENCH_PASSWORD");
    settings.user = user ? user : "admin";
    settings.password = password ? password : "";
    const char* only = std::getenv("ZEMO_LOAD_ONLY_PAGEDOWN");
    settings.onlyPageDown = only && std::string(only) == "1";
    const char* gatewayPid = std::getenv("ZEMO_LOAD_GATEWAY");
    long const gateway = gatewayPid ? std::atol(gatewayPid) : 0;
    ProcessUse atStart, atEnd;

    std::mutex mutex;
    std::vector<Sample> samples;
    std::vector<std::string> errors;
    // Everyone signs on and opens the browse first; then all page at once.
    // The process figures are read by the one thread that completes each phase.
    // Each phase is told on stderr as it begins, so a profile can be taken of the paging alone.
    std::barrier ready(settings.sessions, [&]() noexcept {
        if (gateway > 0)
            atStart = ProcessUse::of(gateway);
        std::fprintf(stderr, "zemo_load: every session is open; paging\n");
    });
    std::barrier done(settings.sessions, [&]() noexcept {
        if (gateway > 0)
            atEnd = ProcessUse::of(gateway);
        std::fprintf(stderr, "zemo_load: paging done\n");
    });
    auto const began = Clock::now();
    // Blocking reads have no time limit of their own, so a watchdog bounds the run as a whole.
    std::vector<std::atomic<const char*>> stages(static_cast<std::size_t>(settings.sessions));
    for (auto& stage : stages)
        stage = "its turn";
    std::thread([&stages] {
        std::this_thread::sleep_for(runTimeout);
        std::fprintf(
            stderr, "zemo_load: the run did not end within %lld s\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(runTimeout).count()));
        std::map<std::string, int> waiting;
        for (auto& stage : stages)
            ++waiting[stage.load()];
        for (const auto& [what, count] : waiting)
            std::fprintf(stderr, "  %d sessions waiting for %s\n", count, what.c_str());
        std::_Exit(1);
    }).detach();
    std::vector<std::thread> threads;
    for (int n = 0; n < settings.sessions; ++n) {
        threads.emplace_back([&, n] {
            Session session(settings, n, stages[static_cast<std::size_t>(n)]);
            std::vector<Sample> mine;
            bool opened = false;
            try {
                session.open();
                opened = true;
                ready.arrive_and_wait();
                for (int i = 0; i < settings.inputs; ++i)
                    mine.push_back(session.step(i));
                stages[static_cast<std::size_t>(n)] = "the others to finish";
                done.arrive_and_wait();
                session.close();
                stages[static_cast<std::size_t>(n)] = "nothing";
            } catch (const std::exception& e) {
                if (!opened)
                    ready.arrive_and_drop();
                done.arrive_and_drop();
                std::lock_guard lock(mutex);
                errors.push_back("session " + std::to_string(n) + ": " + e.what());
            }
            std::lock_guard lock(mutex);
            samples.insert(samples.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::chrono::duration<double> const took = Clock::now() - began;

    std::printf("%d sessions, %d inputs each, %.1f s in all, %zu errors\n", settings.sessions,
                settings.inputs, took.count(), errors.size());
    std::printf("windows opened before the input that opened them was taken: %d\n\n", openedEarly.load());
    std::printf(
        "| input | count | p50 ms | p95 ms | p99 ms | max ms | updates per input | most updates | update "
        "bytes per input |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    report("all", samples, std::nullopt);
    for (InputKind kind : {InputKind::PageDown, InputKind::PageUp, InputKind::Locator})
        report(kindNames[static_cast<int>(kind)], samples, kind);
    if (gateway > 0 && !samples.empty()) {
        double const inputs = static_cast<double>(samples.size());
        std::printf(
            "\nsession processes: %d; their CPU per input %.3f ms; the gateway's %.3f ms; this client's "
            "%.3f ms; PSS %.0f MB in all, %.1f MB each\n",
            atEnd.processes, (atEnd.cpuSeconds - atStart.cpuSeconds) * 1000.0 / inputs,
            (atEnd.gatewaySeconds - atStart.gatewaySeconds) * 1000.0 / inputs,
            (atEnd.clientSeconds - atStart.clientSeconds) * 1000.0 / inputs, atEnd.pssMegabytes,
            atEnd.processes ? atEnd.pssMegabytes / atEnd.processes : 0.0);
    }
    for (std::size_t i = 0; i < errors.size() && i < 10; ++i)
        std::fprintf(stderr, "%s\n", errors[i].c_str());
    return errors.empty() ? 0 : 1;
}
