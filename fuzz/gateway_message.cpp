// What a browser sends over its WebSocket, as the gateway reads it before relaying it to the session
// process: refused, or one line that reads as the same JSON object again.
#include "Expect.h"
#include "host/gateway/BrowserMessage.h"
#include "platform/core/JsonDepth.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view const text(reinterpret_cast<const char*>(data), size);
    auto const line = host::gateway::browserMessageLine(text);
    if (!line)
        return 0;
    fuzz::expect(line->find('\n') == std::string::npos, "a relayed message is one line");
    fuzz::expect(platform::jsonNestsWithin(*line, platform::deepestMessage),
                 "a relayed message nests within the limit");
    auto const again = host::gateway::browserMessageLine(*line);
    fuzz::expect(again && *again == *line, "a relayed message reads as itself again");
    return 0;
}
