#pragma once

#include "platform/browse/BrowseClass.h"
#include "platform/browse/EntryLocatorClass.h"
#include "platform/browse/ListQueue.h"
#include "platform/browse/StepLocatorClass.h"
#include "platform/browse/ToolbarClass.h"
#include "platform/core/Requests.h"
#include "platform/data/Database.h"
#include "platform/data/ViewManager.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"
#include "tests/platform/data/Fixture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fixture {

// How a test runs the browse window.
struct BrowseOptions {
    platform::Request request = platform::Request::None;
    std::uint8_t withdrawnUpper = 0; // ListAction bits withdrawn from the parent list after init
    bool killPopup = false;
    std::size_t pageRows = 3;
    // Rows counted on each side of the visible ones before the lists place themselves by their keys.
    std::size_t countedRows = platform::browse::BrowseClass::countedRowsDefault;
    // When set, the child list shows this parent's children whatever the parent list highlights.
    std::string fixedParent;
};

// Translates one text, to show that the popup's items are translated.
struct TestTranslator {
    std::string translate(std::string_view text) const {
        return text == "&Borrar" ? "&Suprimir" : std::string(text);
    }
};

// The parent list: ordered by code on the first tab and by name on the second.
class ParentList : public platform::browse::BrowseClass {
public:
    platform::Level resetSort(bool force) override;
    int sheet = 0;
    int nameTab = 0;
};

// The child list: the children of the highlighted parent, or with a fixed parent those of that one.
class ChildList : public platform::browse::BrowseClass {
public:
    platform::Level resetSort(bool force) override { return setSort(fixed ? 2 : 1, force); }
    bool fixed = false;
};

// A two-list browse over PAR (upper, two sort orders with entry locators) and its CHI children
// (lower, a relationship range and a step locator). Update procedure 1 is a form over PAR, 2 a form
// over CHI.
class BrowseWindow : public platform::ui::WindowManager {
public:
    BrowseWindow(platform::ui::Window& window, const BrowseOptions& options, Tables& tables,
                 platform::data::ViewManager& parents, platform::data::ViewManager& children);

    platform::Level init() override;
    // Shows the last accepted control in the status bar, where a test reads it.
    platform::Level takeAccepted() override;
    platform::Response run() override { return WindowManager::run(); }
    platform::Response run(int number, platform::Request request) override;

private:
    int number(std::string_view name) const;

    BrowseOptions m_options;
    Tables& m_tables;
    platform::data::ViewManager& m_parents;
    platform::data::ViewManager& m_children;
    platform::browse::ListQueue m_parentQueue;
    platform::browse::ListQueue m_childQueue;
    ParentList m_upper;
    ChildList m_lower;
    platform::browse::EntryLocatorClass m_codeLocator;
    platform::browse::EntryLocatorClass m_nameLocator;
    platform::browse::StepLocatorClass m_lineLocator;
    platform::browse::ToolbarClass m_toolbar;
    TestTranslator m_translator;
    char m_fixedParent[9] = {};
};

// The procedure: runs the browse on the calling thread over `database`, leaving in `current` the
// code of the current PAR record when the window has closed (UTF-8).
platform::Response runBrowse(platform::data::Database& database, BrowseOptions options,
                             std::shared_ptr<std::string> current);

} // namespace fixture
