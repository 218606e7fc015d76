/*
 * Checks a settings store that keeps window positions and single texts in an INI file, writing the
 * file on each accepted Update. Each test works on a path inside its own temporary folder, and a
 * second INIClass opened on the same path stands for a restart of the program. The remaining tests
 * look at what happens when the file is damaged, cannot be read or written, is given names that
 * would break its format, or is stored to from two threads.
 */
#include "platform/services/INIClass.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <thread>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class INIClassTest : public ::testing::Test {
protected:
    // Only the path is formed here and no file is created, so a test that does not write one
    // starts with Init on a missing file.
    void SetUp() override { m_file = m_folder / "ZEMO.INI"; }

    std::string contents(fs::path const& file) const {
        // Binary mode keeps line ends as they are on disk, so contents can be compared byte for
        // byte with what was written.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(std::string_view text) const {
        // Opening the stream this way empties an existing file first, so each call replaces the
        // whole content.
        std::ofstream out(m_file, std::ios::binary);
        out << text;
    }
    // Every file in the folder but the settings file itself and its kept damaged copy.
    std::vector<fs::path> strayFiles() const {
        // A file found here would be a leftover of saving, such as a temporary file that was never
        // renamed or removed.
        std::vector<fs::path> stray;
        for (auto const& entry : fs::directory_iterator(m_folder.path())) {
            auto const name = entry.path().filename().string();
            if (name != "ZEMO.INI" && name != "ZEMO.INI.damaged")
                stray.push_back(entry.path());
        }
        return stray;
    }

    test_support::TempFolder m_folder{"ini_class_test"};
    fs::path m_file;
};

} // namespace

TEST_F(INIClassTest, WhatIsStoredSurvivesARestart) {
    {
        INIClass settings;
        ASSERT_TRUE(settings.Init(m_file).ok());
        EXPECT_TRUE(fs::exists(m_file)); // a missing file is simply created
        EXPECT_FALSE(settings.Fetch("qel010").has_value());
        // The negative coordinate is accepted: a window may lie partly left of or above the main
        // screen.
        ASSERT_TRUE(settings.Update("qel010", WindowPosition{10, -20, 640, 480}).ok());
        ASSERT_TRUE(settings.Update("Seguros", WindowPosition{0, 0, 1024, 768}).ok());
        // Storing the same name again replaces the earlier position, so the restarted object must
        // see 15, 25 and not 10, -20.
        ASSERT_TRUE(settings.Update("qel010", WindowPosition{15, 25, 600, 400}).ok());
        ASSERT_TRUE(settings.Update("General", "Idioma", "es").ok());
    }
    // Written at once: a second object sees it without the first having been closed in any way.
    INIClass restarted;
    ASSERT_TRUE(restarted.Init(m_file).ok());
    EXPECT_EQ(restarted.Fetch("qel010"), (WindowPosition{15, 25, 600, 400}));
    EXPECT_EQ(restarted.Fetch("Seguros"), (WindowPosition{0, 0, 1024, 768}));
    EXPECT_EQ(restarted.TryFetch("General", "Idioma"), "es");
    // "Tema" was never stored, so Fetch hands back the default passed as its last argument;
    // TryFetch has no default and returns nothing instead.
    EXPECT_EQ(restarted.Fetch("General", "Tema", "claro"), "claro");
    EXPECT_FALSE(restarted.TryFetch("qel999", "X").has_value());

    std::string const text = contents(m_file);
    EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << "saved with a byte order mark";
    EXPECT_NE(text.find("[qel010]"), std::string::npos);
    EXPECT_TRUE(strayFiles().empty()) << "temporary files left behind";
}

TEST_F(INIClassTest, IncompletePositionsAreNotUsed) {
    // Three ways for a position to be unusable: two of its four values missing, a width that is no
    // number, and a width of zero.
    write("[qel020]\nX=1\nY=2\n[qel015]\nX=1\nY=2\nWidth=abc\nHeight=5\n[qel800]\nX=1\nY=2\nWidth=0\nHeight="
          "5\n");
    INIClass settings;
    ASSERT_TRUE(settings.Init(m_file).ok());
    EXPECT_FALSE(settings.Fetch("qel020").has_value());
    EXPECT_FALSE(settings.Fetch("qel015").has_value());
    EXPECT_FALSE(settings.Fetch("qel800").has_value());
    // The section is unusable only as a position; its single values can still be read as text.
    EXPECT_EQ(settings.TryFetch("qel020", "Y"), "2");
}

TEST_F(INIClassTest, DamagedFileIsReportedAndReplaced) {
    // The buffer keeps the last eight messages and would drop older ones. The count below expects
    // one message per damaged text, so the list must not grow past eight without a larger buffer.
    auto const sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    auto const previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));

    std::string const damaged[] = {
        std::string("[qel010]\nX=1\n\0\0\0\x01\x02", 16), // binary data
        "[qel010]\nX=1\nsin sentido\n",                   // a line that is no setting
        "[qel010\nX=1\n",                                 // an unclosed section
        "[qel010=1\nX=1\n",                               // an unclosed section holding "="
        "[qel\r010]\nX=1\n",                              // a section broken by a carriage return
        "[qel010]X=1\n",                                  // a key on the section's line
        "\xEF\xBB\xBF\xEF\xBB\xBF[qel010]\nX=1\n",        // a second byte order mark
    };
    for (auto const& text : damaged) {
        write(text);
        INIClass settings;
        // The result is a failure, yet the object stays usable: the old content has been set aside
        // under another name and a fresh file takes its place.
        auto const result = settings.Init(m_file);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().category, ErrorCategory::Io);
        EXPECT_NE(result.error().text.find("dañado"), std::string::npos) << result.error().text;
        // The copy is compared byte for byte. Each pass damages the file anew, so the copy has to
        // be replaced each time as well.
        EXPECT_EQ(contents(m_folder / "ZEMO.INI.damaged"), text);

        // The fresh file works like any other.
        EXPECT_FALSE(settings.Fetch("qel010").has_value());
        ASSERT_TRUE(settings.Update("qel010", WindowPosition{1, 2, 3, 4}).ok());
        INIClass restarted;
        ASSERT_TRUE(restarted.Init(m_file).ok());
        EXPECT_EQ(restarted.Fetch("qel010"), (WindowPosition{1, 2, 3, 4}));
    }
    auto const logged = sink->last_formatted();
    // The earlier logger is put back before the ASSERT below, so a failure there cannot leave the
    // test's logger in place for other tests.
    spdlog::set_default_logger(previous);
    ASSERT_EQ(logged.size(), std::size(damaged));
    EXPECT_NE(logged.back().find("warning"), std::string::npos);
    EXPECT_NE(logged.back().find("dañado"), std::string::npos);
}

TEST_F(INIClassTest, UnreadableOrUnwritableFileIsAnErrorNotACrash) {
    // A directory under the file's name makes reading fail even for a user with full rights, which
    // changed permissions would not.
    fs::create_directory(m_file); // something that is not a file stands where the settings should be
    {
        INIClass settings;
        auto const result = settings.Init(m_file);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().text.find("no se pudo leer"), std::string::npos) << result.error().text;
        // The failed Init does not block storing: the save puts a regular file where the empty
        // directory stood.
        ASSERT_TRUE(settings.Update("qel010", WindowPosition{1, 2, 3, 4}).ok());
        EXPECT_TRUE(fs::is_regular_file(m_file));
    }

    // Here the folder itself is missing, so both Init and the later Update fail, the latter with
    // an Io error.
    INIClass nowhere;
    EXPECT_FALSE(nowhere.Init(m_folder / "no-such-folder" / "ZEMO.INI").ok());
    auto const stored = nowhere.Update("qel010", WindowPosition{1, 2, 3, 4});
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().category, ErrorCategory::Io);

    INIClass killed;
    ASSERT_TRUE(killed.Init(m_file).ok());
    // After Kill the object neither returns nor accepts settings, although the file still holds
    // the position stored above.
    killed.Kill();
    EXPECT_FALSE(killed.Fetch("qel010").has_value());
    EXPECT_FALSE(killed.Update("qel010", WindowPosition{1, 2, 3, 4}).ok());
}

TEST_F(INIClassTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
    INIClass settings;
    ASSERT_TRUE(settings.Init(m_file).ok());
    ASSERT_TRUE(settings.Update("General", "Idioma", "es").ok());
    // Taken after one good Update, to show below that a refused one leaves the file untouched.
    std::string const before = contents(m_file);

    // Written as it stands, this name would close its section and open a second one. In the same
    // way "Idioma=fr" would be split at its first "=", a leading ";" would turn the line into a
    // comment, and the line break in the value would add a setting called Intruso.
    EXPECT_FALSE(settings.Update("General]\n[Otra", "Idioma", "x").ok());
    EXPECT_FALSE(settings.Update("General", "Idioma=fr", "x").ok());
    EXPECT_FALSE(settings.Update("General", ";Idioma", "x").ok());
    EXPECT_FALSE(settings.Update("General", "Idioma", "es\nIntruso=1").ok());
    EXPECT_FALSE(settings.Update("", "Idioma", "x").ok());
    EXPECT_FALSE(settings.Update("qel\n010", WindowPosition{1, 2, 3, 4}).ok());
    EXPECT_EQ(contents(m_file), before);
    EXPECT_EQ(settings.TryFetch("General", "Idioma"), "es");
}

TEST_F(INIClassTest, ThreadsStoringAtOnceLoseNothing) {
    INIClass settings;
    ASSERT_TRUE(settings.Init(m_file).ok());
    constexpr int perThread = 60;
    auto const store = [&](char const* prefix) {
        // The prefixes differ, so the threads never store the same name, but they share one object
        // and one file. The numbers come from i, so a mixed-up entry shows: i = 5 gives 5, 6, 105,
        // 205.
        for (int i = 0; i < perThread; ++i) {
            std::string const procedure = prefix + std::to_string(i);
            ASSERT_TRUE(settings.Update(procedure, WindowPosition{i, i + 1, 100 + i, 200 + i}).ok());
            ASSERT_EQ(settings.Fetch(procedure), (WindowPosition{i, i + 1, 100 + i, 200 + i}));
        }
    };
    std::thread first(store, "qel");
    std::thread second(store, "dov");
    // Both threads use settings by reference and must end before it goes away and before the file
    // is read again.
    first.join();
    second.join();

    INIClass restarted;
    ASSERT_TRUE(restarted.Init(m_file).ok());
    // Reading through a new object checks the file and not the memory of the first: a save based
    // on an outdated state would have lost some of the 120 positions.
    for (int i = 0; i < perThread; ++i) {
        EXPECT_EQ(restarted.Fetch("qel" + std::to_string(i)), (WindowPosition{i, i + 1, 100 + i, 200 + i}));
        EXPECT_EQ(restarted.Fetch("dov" + std::to_string(i)), (WindowPosition{i, i + 1, 100 + i, 200 + i}));
    }
    EXPECT_TRUE(strayFiles().empty());
}
