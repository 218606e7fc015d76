// Every window of the module names a help topic that has its page, and the contents page lists it.

#include "moduleResources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// A file that can't be opened yields an empty string rather than an error, which is why the caller
// checks the contents page for emptiness before searching it.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpPages, EveryWindowsTopicHasAPageListedInTheContents) {
    const std::filesystem::path help = std::filesystem::path(ZEMO_SOURCE_DIR) / "web" / "help";
    const std::string contents = readFile(help / "index.html");
    ASSERT_FALSE(contents.empty());
    int topics = 0;
    for (const platform::ui::Resource& resource : moduleResources().resources()) {
        const nlohmann::json definitions = nlohmann::json::parse(resource.data);
        for (const auto& window : definitions.at("windows")) {
            if (window.value("kind", "") == "frame")
                continue;
            // A window without a "help" member reads as an empty topic, so the test reports it
            // with the resource's name instead of throwing.
            const std::string topic = window.value("help", "");
            EXPECT_FALSE(topic.empty()) << resource.name << " names no help topic";
            EXPECT_TRUE(std::filesystem::exists(help / (topic + ".html"))) << topic;
            // The opening quote and the extension are part of the search, so a longer topic that
            // merely ends or begins the same way does not count.
            EXPECT_NE(contents.find("href=\"" + topic + ".html\""), std::string::npos) << topic;
            ++topics;
        }
    }
    // With no windows, or only frames, the loop would check nothing and still pass.
    EXPECT_GT(topics, 0);
}

} // namespace
