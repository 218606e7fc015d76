/*
 * Drives a real window shown on a WebDisplay and checks both directions of its exchange with the
 * browser. Changes to the window go out through the display's callback, which stores each JSON
 * message in sent. Browser messages go in through receive and come out as events on a queue, or as
 * a refusal in sent. Texts are Windows-1252 on the window's side and UTF-8 in the messages. List
 * rows the browser already holds go out as places, so both sides must count them in the same
 * order. Message boxes, downloads and printed pages leave through the same callback.
 */
#include "host/session/WebDisplay.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDefinition.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using platform::EventKind;

// A window with a sheet of two tabs, an entry bound to a text field on each tab, a list, and a
// hidden and a disabled button.
constexpr const char* definitionJson = R"({"windows": [{
  "name": "P1$QUICKWINDOW", "caption": "Prueba de Código", "at": [10, 20, 200, 120], "status": [-1],
  "controls": [
    {"kind": "sheet", "name": "?CURRENTTAB", "at": [4, 4, 190, 60], "controls": [
      {"kind": "tab", "name": "?TAB1", "text": "General", "controls": [
        {"kind": "entry", "use": "TST:CODIGO", "picture": "@s4", "at": [60, 20, 30, 10]}]},
      {"kind": "tab", "name": "?TAB2", "text": "Otros", "controls": [
        {"kind": "entry", "use": "TST:OTRO", "picture": "@s10", "at": [60, 20, 60, 10]}]}]},
    {"kind": "list", "name": "?Lista", "format": "20L(2)|M~Código~@s4@30R~Año~@s4@", "at": [4, 70, 120, 40]},
    {"kind": "button", "name": "?Oculto", "text": "Oculto", "hidden": true},
    {"kind": "button", "name": "?OK", "text": "&Aceptar", "icon": "Aceptar.ICO"}
  ]}]})";

// Each array has one byte more than its entry's picture, for the closing NUL: codigo is 5 bytes
// for @s4, which is why its entry must report a max of 4.
struct Fields {
    char codigo[5] = "AB";
    char otro[11] = "";
};

class WebDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto definition = platform::ui::WindowDefinition::parse(definitionJson, "P1$QUICKWINDOW");
        ASSERT_TRUE(definition) << definition.error().text;
        // Ties each entry to the fixture's own memory by its "use" name, so the opening message
        // shows "AB" from fields.codigo. A name not listed here gets an empty FieldRef.
        auto opened = platform::ui::Window::open(std::move(definition).value(), [this](std::string_view use) {
            if (use == "TST:CODIGO")
                return platform::FieldRef{platform::FieldType::Text, fields.codigo, sizeof fields.codigo};
            if (use == "TST:OTRO")
                return platform::FieldRef{platform::FieldType::Text, fields.otro, sizeof fields.otro};
            return platform::FieldRef{};
        });
        ASSERT_TRUE(opened) << opened.error().text;
        window = std::move(opened).value();
        // Showing the window sends its opening message, so every test starts with one entry in
        // sent. Tests that count messages either take the size first or clear the list.
        window->show(&display, 0);
    }

    // With nothing sent this gives a JSON null, so a comparison on it fails as an ordinary test
    // failure instead of reading past an empty list.
    json last() const { return sent.empty() ? json() : json::parse(sent.back()); }
    int number(std::string_view name) const { return window->number(name); }
    // Empties the queue as it reads, so each call returns only the events that came in since the
    // call before.
    std::vector<platform::Event> queued() {
        std::vector<platform::Event> events;
        while (auto event = window->queue()->poll())
            events.push_back(std::move(*event));
        return events;
    }

    // Members are destroyed in reverse order: the window goes first, while the display, the list
    // its callback writes to and the bound fields still exist. Keep the window last and sent
    // before the display.
    Fields fields;
    std::vector<std::string> sent;
    host::session::WebDisplay display{[this](const std::string& message) { sent.push_back(message); }};
    std::unique_ptr<platform::ui::Window> window;
};

TEST_F(WebDisplayTest, OpeningSendsTheWholeWindowInUtf8) {
    ASSERT_EQ(sent.size(), 1u);
    json message = last();
    EXPECT_EQ(message["type"], "open");
    const json& w = message["window"];
    EXPECT_EQ(w["id"], window->id());
    EXPECT_EQ(w["caption"], "Prueba de Código");
    EXPECT_EQ(w["at"], json::array({10, 20, 200, 120}));
    ASSERT_EQ(w["controls"].size(), window->controls().size());

    // Control numbers start at 1 and the message lists the controls in number order, so control n
    // is at index n - 1.
    const json& entry = w["controls"][number("?TST:CODIGO") - 1];
    EXPECT_EQ(entry["kind"], "entry");
    EXPECT_EQ(entry["value"], "AB");
    EXPECT_EQ(entry["max"], 4) << "the characters the field holds, not its bytes";
    EXPECT_EQ(entry["refused"], "");
    EXPECT_TRUE(entry["visible"]);
    EXPECT_FALSE(w["controls"][number("?TST:OTRO") - 1]["visible"]) << "the second tab is not chosen";
    EXPECT_FALSE(w["controls"][number("?Oculto") - 1]["visible"]);

    const json& list = w["controls"][number("?Lista") - 1];
    // Traced from the format text: "20L(2)|M~Código~" is a column 20 wide, left-justified with an
    // indent of 2, a border from "|" and resizable from "M". "30R~Año~" is the second column,
    // justified to the right.
    ASSERT_EQ(list["format"]["columns"].size(), 2u);
    EXPECT_EQ(list["format"]["columns"][0]["width"], 20);
    EXPECT_EQ(list["format"]["columns"][0]["indent"], 2);
    EXPECT_TRUE(list["format"]["columns"][0]["border"]);
    EXPECT_TRUE(list["format"]["columns"][0]["resizable"]);
    EXPECT_EQ(list["format"]["columns"][1]["header"], "Año");
    EXPECT_EQ(list["format"]["columns"][1]["just"], "R");
    EXPECT_EQ(list["place"], json::array({0, platform::ui::ListPlace::whole}))
        << "a list's place opens with it";
    EXPECT_FALSE(entry.contains("place")) << "only a list has a place";
}

TEST_F(WebDisplayTest, ChangesSendOnlyWhatChanged) {
    window->setText(number("?OK"), "Listo");
    json message = last();
    EXPECT_EQ(message["type"], "update");
    ASSERT_EQ(message["controls"].size(), 1u);
    EXPECT_EQ(message["controls"][0], (json{{"number", number("?OK")}, {"text", "Listo"}}));
    EXPECT_FALSE(message.contains("caption"));

    // Choosing the second tab shows its entry and hides the first tab's: both are in the diff.
    window->setSelected(number("?CURRENTTAB"), number("?TAB2"));
    json update = last();
    // Keyed by control number, so the checks do not depend on the order of the controls in the
    // update. A control that is absent from the map did not change.
    std::map<int, json> changed;
    for (const json& c : update["controls"])
        changed[c["number"].get<int>()] = c;
    EXPECT_EQ(changed[number("?TST:OTRO")]["visible"], true);
    EXPECT_EQ(changed[number("?TST:CODIGO")]["visible"], false);
    EXPECT_FALSE(changed.contains(number("?OK")));

    std::vector<std::vector<std::string>> rows{{"A1", "2024"},
                                               {platform::utf8ToCp1252("Ñu").value(), "1999"}};
    window->setRows(number("?Lista"), rows);
    EXPECT_EQ(last()["controls"][0]["rows"], json::parse(R"([["A1","2024"],["Ñu","1999"]])"));

    // The rows around the visible ones travel in one message, and again only when they change.
    std::size_t const sentBefore = sent.size();
    // The lists are the rows before, the rows after, the first page and the last page. The browser
    // holds the two visible rows at places 0 and 1, so rows[1] goes out as 1 and both pages as
    // [0,1].
    window->setNeighbours(number("?Lista"), {rows[1]}, {}, rows, rows);
    ASSERT_EQ(sent.size(), sentBefore + 1);
    json const list = last()["controls"][0];
    // Rows the browser holds already go as their places among the rows it holds.
    EXPECT_EQ(list["before"], json::array({1}));
    EXPECT_FALSE(list.contains("after")) << "still empty, so unchanged";
    EXPECT_EQ(list["first"], json::array({0, 1}));
    EXPECT_EQ(list["last"], json::array({0, 1}));
    window->setNeighbours(number("?Lista"), {rows[1]}, {}, rows, rows);
    EXPECT_EQ(sent.size(), sentBefore + 1);
    window->setPlace(number("?Lista"), {2500, 5000});
    EXPECT_EQ(last()["controls"][0],
              (json{{"number", number("?Lista")}, {"place", json::array({2500, 5000})}}));

    // Setting the text the button already has must add no message, so the count is taken just
    // before the call.
    std::size_t before = sent.size();
    window->setText(number("?OK"), "Listo");
    EXPECT_EQ(sent.size(), before) << "nothing changed, nothing is sent";

    window->setCaption("Otra");
    EXPECT_EQ(last()["caption"], "Otra");
    EXPECT_FALSE(last().contains("controls"));
}

using Rows = std::vector<std::vector<std::string>>;

// The rows as the browser reads them: each text in UTF-8.
json inUtf8(const Rows& rows) {
    json out = json::array();
    for (const auto& row : rows) {
        json cells = json::array();
        for (const std::string& cell : row)
            cells.push_back(platform::cp1252ToUtf8(cell));
        out.push_back(std::move(cells));
    }
    return out;
}

// List rows are written into the update straight from their Windows-1252 texts: the text of the
// message is what the JSON library writes for it, and the browser reads back every cell.
TEST_F(WebDisplayTest, ListRowsTravelAsTheLibraryWritesThem) {
    // These cells cover what the writer has to escape or convert: quotes, a backslash, control
    // characters, an empty text, and bytes from 0x80 up, which take more than one byte in UTF-8.
    Rows const rows{{"\"comillas\"", "a\\b"}, {"\t\n\x01\x1f\x7f", ""}, {"\x80\x81\x8d\x9d\xd1\xff", "2024"}};
    Rows const after{{"A9", "\x80"}};
    window->setRows(number("?Lista"), rows);
    // rows[2] is the third visible row, so it travels as place 2. The row in after is new to the
    // browser and travels as text, even though its list is sent in the same message.
    window->setNeighbours(number("?Lista"), {rows[2]}, after, rows, {});
    // The two calls above sent one message each, so these are the last two. Parsing a message and
    // dumping it again must give the same bytes, which pins the escapes, the member order and the
    // spacing, not just the meaning.
    for (std::size_t i = sent.size() - 2; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], json::parse(sent[i]).dump());
    EXPECT_EQ(json::parse(sent[sent.size() - 2])["controls"][0]["rows"], inUtf8(rows));
    json const neighbours = last()["controls"][0];
    EXPECT_EQ(neighbours["before"], json::array({2}));
    EXPECT_EQ(neighbours["after"], inUtf8(after));
    EXPECT_EQ(neighbours["first"], json::array({0, 1, 2}));
}

TEST_F(WebDisplayTest, ANewPageItsHighlightAndNeighboursLeaveInOneMessage) {
    const int list = number("?Lista");
    std::vector<std::vector<std::string>> page{{"A1", "2024"}, {"A2", "2025"}};
    std::vector<std::vector<std::string>> next{{"A3", "2026"}};
    std::size_t const sentBefore = sent.size();
    {
        // Changes made while a batch is open are held until the outermost one is destroyed. The
        // inner batch ends first and must send nothing, so code that opens its own batch can be
        // called from inside another.
        platform::ui::Window::ChangeBatch const outer(*window);
        {
            platform::ui::Window::ChangeBatch const inner(*window);
            window->setRows(list, page);
            window->setSelected(list, 2);
        }
        EXPECT_EQ(sent.size(), sentBefore) << "held while a batch is open";
        window->setNeighbours(list, {}, next, page, next);
        window->setText(number("?OK"), "Listo");
    }
    ASSERT_EQ(sent.size(), sentBefore + 1);
    json const message = last();
    std::map<int, json> changed;
    for (const json& c : message["controls"])
        changed[c["number"].get<int>()] = c;
    // The new page and the row after it travel as texts because the browser held no rows before
    // this message. Had the batch been split in two, later lists could have gone out as places.
    EXPECT_EQ(changed[list]["rows"], json::parse(R"([["A1","2024"],["A2","2025"]])"));
    EXPECT_EQ(changed[list]["selected"], 2);
    EXPECT_EQ(changed[list]["after"], json::parse(R"([["A3","2026"]])"));
    EXPECT_EQ(changed[number("?OK")]["text"], "Listo");
}

// A list's members that hold rows, with each row given by its place replaced by the row the
// browser held there before the update, as the browser does it.
void applyRows(json& list, const json& change) {
    // This order is part of the protocol: places count through the lists one after the other in
    // exactly this sequence. With 3 visible rows and 3 rows before them, place 4 is the second row
    // of "before".
    static const char* const members[] = {"rows", "before", "after", "first", "last"};
    // The held rows are gathered in full before any list is replaced, since places mean the rows
    // as they stood before the update. A row found in two lists is counted twice, once in each.
    json held = json::array();
    for (const char* member : members) {
        for (const json& row : list[member])
            held.push_back(row);
    }
    // A list missing from the change keeps its rows. In a list that is present, a number is looked
    // up among the held rows and an array is taken as the row itself; a place past the end makes
    // at() throw, which fails the test.
    for (const char* member : members) {
        if (!change.contains(member))
            continue;
        json rows = json::array();
        for (const json& row : change[member])
            rows.push_back(row.is_number() ? held.at(row.get<std::size_t>()) : row);
        list[member] = std::move(rows);
    }
}

TEST_F(WebDisplayTest, APageMoveSendsOnlyTheRowsThatCameIntoView) {
    // The local name hides the fixture's method of the same name, hence the explicit this.
    const int number = this->number("?Lista");
    // rowsOf(4, 3) gives A4, A5 and A6. The second cell is "Ñ" for odd numbers and "2024" for even
    // ones, so both plain and converted texts pass through every step.
    auto rowsOf = [](int first, int count) {
        Rows rows;
        for (int i = first; i < first + count; ++i)
            rows.push_back({"A" + std::to_string(i), i % 2 ? "Ñ" : "2024"});
        for (auto& row : rows)
            row[1] = platform::utf8ToCp1252(row[1]).value();
        return rows;
    };
    // The copy of the browser's state starts from the opening message and is then changed only by
    // applyRows, so a mistake in one step also shows in the later ones.
    json browser = json::parse(sent.front())["window"]["controls"][number - 1];
    struct Step {
        const char* what;
        Rows rows, before, after;
        std::size_t textsSent; // rows that must travel as texts: those the browser did not hold
    };
    const Rows firstPage = rowsOf(1, 3), lastPage = rowsOf(20, 3);
    // The first step sends 3 visible rows, 3 after, 3 of the first page and 3 of the last: 12
    // texts, though the first page is also the visible one, because places reach only rows held
    // before the message. For "Down", A5 to A7 and A2 to A4 were held, as were A8 and A9, which
    // leaves A10 as the one text. The steps build on each other, so their order matters.
    const Step steps[] = {
        {"the first page", firstPage, {}, rowsOf(4, 3), 12},
        {"PgDn: the page after and the page before were held", rowsOf(4, 3), firstPage, rowsOf(7, 3), 3},
        {"Down: one row came into view", rowsOf(5, 3), rowsOf(2, 3), rowsOf(8, 3), 1},
        {"Home: every row was held", firstPage, {}, rowsOf(4, 3), 0},
        {"End: the last page was held, the rows before it were not", lastPage, rowsOf(17, 3), {}, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::size_t const sentBefore = sent.size();
        {
            // Without the batch the rows and their neighbours would leave in two messages, and the
            // places in the second would refer to the state after the first.
            platform::ui::Window::ChangeBatch const together(*window);
            window->setRows(number, step.rows);
            window->setNeighbours(number, step.before, step.after, firstPage, lastPage);
        }
        ASSERT_EQ(sent.size(), sentBefore + 1);
        json const change = last()["controls"][0];
        // A row sent as text is an array and a row sent as a place is a number, so counting the
        // arrays counts the texts. A list that did not change is absent and counts as empty.
        std::size_t texts = 0;
        for (const char* member : {"rows", "before", "after", "first", "last"}) {
            for (const json& row : change.value(member, json::array()))
                texts += row.is_array() ? 1 : 0;
        }
        EXPECT_EQ(texts, step.textsSent) << change.dump();
        applyRows(browser, change);
        EXPECT_EQ(browser["rows"], inUtf8(step.rows));
        EXPECT_EQ(browser["before"], inUtf8(step.before));
        EXPECT_EQ(browser["after"], inUtf8(step.after));
        EXPECT_EQ(browser["first"], inUtf8(firstPage));
        EXPECT_EQ(browser["last"], inUtf8(lastPage));
    }
    // A browser that reconnects gets every row in full.
    display.resync();
    // The opening message must hold the same five lists that the steps built up, with texts and no
    // places, since a new browser has no rows for a place to refer to.
    json const resent = last()["window"]["controls"][number - 1];
    for (const char* member : {"rows", "before", "after", "first", "last"})
        EXPECT_EQ(resent[member], browser[member]) << member;
}

// What an event carries besides its kind, target and control, member by member.
struct Carried {
    int key = 0;
    int action = 0;
    int button = 0;
    int row = 0;
    int tab = 0;
    int x = 0;
    int y = 0;
    bool operator==(const Carried&) const = default;
};

Carried carried(const platform::Event& event) {
    return {event.key, event.action, event.button, event.row, event.tab, event.place.x, event.place.y};
}

// GoogleTest finds this by the type's namespace and uses it to print both sides when a comparison
// fails, so it has to stay in the same namespace as Carried.
void PrintTo(const Carried& c, std::ostream* out) {
    *out << "key " << c.key << " action " << c.action << " button " << c.button << " row " << c.row << " tab "
         << c.tab << " at " << c.x << "," << c.y;
}

TEST_F(WebDisplayTest, InputBecomesEventsOnTheWindowsQueue) {
    auto id = std::to_string(window->id());
    struct Case {
        std::string message;
        EventKind kind;
        int control;
        Carried carried;
        std::optional<std::string> value;
        // 0 stands for an input without a number, which is why a message with "seq" 0 is refused
        // in the next test.
        std::uint64_t input = 0;
    };
    const int entry = number("?TST:CODIGO");
    // Several values sit on the edge of what is accepted: a place of 10000, a coordinate of 0 or
    // 32767, and the largest "seq". The next test sends 10001, -5 and that "seq" plus one, and all
    // three must be refused. A scroll has no member of its own in the event: its place arrives in
    // row.
    const std::vector<Case> cases{
        {R"({"type":"accept","window":)" + id + R"(,"control":)" + std::to_string(entry) +
             R"(,"value":"Año"})",
         EventKind::Accepted,
         entry,
         {},
         platform::utf8ToCp1252("Año").value()},
        // Line breaks and tabs stay, for multi-line texts.
        {R"({"type":"accept","window":)" + id + R"(,"control":)" + std::to_string(entry) +
             R"(,"value":"a\r\n\tb"})",
         EventKind::Accepted,
         entry,
         {},
         std::string("a\r\n\tb")},
        {R"({"type":"accept","window":)" + id + R"(,"control":-3})",
         EventKind::Accepted,
         -3,
         {},
         std::nullopt},
        {R"({"type":"focus","window":)" + id + R"(,"control":7})", EventKind::Selected, 7, {}, std::nullopt},
        {R"({"type":"select","window":)" + id + R"(,"control":6,"row":3})",
         EventKind::NewSelection,
         6,
         {.row = 3},
         std::nullopt},
        {R"({"type":"select","window":)" + id + R"(,"control":20,"tab":21})",
         EventKind::NewSelection,
         20,
         {.tab = 21},
         std::nullopt},
        {R"({"type":"action","window":)" + id + R"(,"control":6,"action":"delete"})",
         EventKind::ListAction,
         6,
         {.action = 4},
         std::nullopt},
        {R"({"type":"key","window":)" + id + R"(,"control":0,"key":1146})",
         EventKind::AlertKey,
         0,
         {.key = 1146},
         std::nullopt},
        {R"({"type":"close","window":)" + id + "}", EventKind::CloseWindow, 0, {}, std::nullopt},
        {R"({"type":"move","window":)" + id + R"(,"x":40,"y":0})",
         EventKind::Moved,
         0,
         {.x = 40},
         std::nullopt},
        {R"({"type":"move","window":)" + id + R"(,"x":0,"y":32767})",
         EventKind::Moved,
         0,
         {.y = 32767},
         std::nullopt},
        {R"({"type":"scroll","window":)" + id + R"(,"control":6,"place":10000})",
         EventKind::Scrolled,
         6,
         {.row = 10000},
         std::nullopt},
        // A numbered input: the number travels with the event, to be reported once it is taken.
        {R"({"type":"select","window":)" + id + R"(,"control":6,"row":2,"seq":9007199254740991})",
         EventKind::NewSelection,
         6,
         {.row = 2},
         std::nullopt,
         9007199254740991u},
        {R"({"type":"key","window":)" + id + R"(,"control":6,"key":34,"seq":1})",
         EventKind::AlertKey,
         6,
         {.key = 34},
         std::nullopt,
         1},
    };
    for (const Case& c : cases) {
        // The queue is emptied after each message, so exactly one event can be tied to exactly one
        // input.
        display.receive(c.message);
        auto events = queued();
        ASSERT_EQ(events.size(), 1u) << c.message;
        EXPECT_EQ(events[0].kind, c.kind) << c.message;
        EXPECT_EQ(events[0].target, window->id()) << c.message;
        EXPECT_EQ(events[0].control, c.control) << c.message;
        EXPECT_EQ(carried(events[0]), c.carried) << c.message;
        // Whether there is a value at all is compared first: an accept without "value" must give
        // none, which is not the same as an empty text.
        EXPECT_EQ(events[0].value.has_value(), c.value.has_value()) << c.message;
        if (c.value) {
            EXPECT_EQ(*events[0].value, *c.value) << c.message;
        }
        EXPECT_FALSE(events[0].internal) << c.message;
        EXPECT_EQ(events[0].input, c.input) << c.message;
    }
}

TEST_F(WebDisplayTest, MalformedOrForeignInputIsRefusedBeforeReachingTheWindow) {
    auto id = std::to_string(window->id());
    // Each message breaks one rule: a missing or wrongly typed member, a number out of range, an
    // unknown name, or a text with no Windows-1252 form. A select needs either a row or a tab, so
    // one with neither and one with both are refused. The last entry answers a box that was never
    // shown.
    const std::vector<std::string> refused{
        "not json",
        "[1,2]",
        R"({"window":)" + id + R"(,"control":1})",
        R"({"type":"accept","control":1})",
        R"({"type":"accept","window":")" + id + R"(","control":1})",
        R"({"type":"accept","window":)" + id + R"(,"control":1.5})",
        R"({"type":"accept","window":)" + id + R"(,"control":1,"value":7})",
        R"({"type":"accept","window":)" + id + R"(,"control":1,"value":"日本"})",
        // Control characters no text means: a NUL would cut the field short, the others show nothing.
        R"({"type":"accept","window":)" + id + R"(,"control":1,"value":"A\u0000B"})",
        R"({"type":"accept","window":)" + id + R"(,"control":1,"value":"A\u001bB"})",
        R"({"type":"accept","window":)" + id + R"(,"control":1,"value":"A\u007fB"})",
        R"({"type":"accept","window":)" + id + R"(,"control":1,"value":"A\u0081B"})",
        R"({"type":"type","window":)" + id + R"(,"control":1})",
        R"({"type":["accept"],"window":)" + id + R"(,"control":1})",
        R"({"type":"accept","window":)" + id + R"(,"control":99999999999})",
        R"({"type":"action","window":)" + id + R"(,"control":6,"action":"drop"})",
        R"({"type":"key","window":)" + id + R"(,"control":0,"key":-1})",
        R"({"type":"select","window":)" + id + R"(,"control":6})",
        R"({"type":"select","window":)" + id + R"(,"control":6,"row":1,"tab":2})",
        R"({"type":"scroll","window":)" + id + R"(,"control":6,"place":10001})",
        R"({"type":"scroll","window":)" + id + R"(,"control":6})",
        R"({"type":"move","window":)" + id + R"(,"x":-5,"y":10})",
        R"({"type":"move","window":)" + id + R"(,"x":5})",
        R"({"type":"move","window":)" + id + R"(,"x":"5","y":10})",
        R"({"type":"explode","window":)" + id + R"(,"control":1})",
        R"({"type":"key","window":)" + id + R"(,"control":6,"key":34,"seq":0})",
        R"({"type":"key","window":)" + id + R"(,"control":6,"key":34,"seq":"3"})",
        R"({"type":"key","window":)" + id + R"(,"control":6,"key":34,"seq":9007199254740992})",
        // A window this session does not show, and one with an id too large to be any.
        R"({"type":"accept","window":)" + std::to_string(window->id() + 1000) + R"(,"control":1})",
        R"({"type":"move","window":)" + std::to_string(window->id() + 1000) + R"(,"x":1,"y":1})",
        R"({"type":"close","window":18446744073709551615})",
        R"({"type":"answer","box":1,"button":"yes"})",
    };
    for (const std::string& message : refused) {
        // Cleared for each message, so a size of 1 means this message got exactly one reply. The
        // queue has to stay empty as well: a refused input must not act on the window in part.
        sent.clear();
        display.receive(message);
        EXPECT_TRUE(queued().empty()) << message;
        ASSERT_EQ(sent.size(), 1u) << message;
        EXPECT_EQ(last()["type"], "refused") << message;
        EXPECT_FALSE(last()["reason"].get<std::string>().empty()) << message;
    }
}

TEST_F(WebDisplayTest, StandardActionsNameTheHelpPageOrPrinting) {
    using platform::ui::StandardAction;
    struct Case {
        StandardAction action;
        const char* name;
        // A null page means that the message must have no "page" member at all, as with the two
        // printing actions.
        const char* page;
    };
    // The window has no help topic of its own, so its help button shows the contents.
    const std::vector<Case> cases{{StandardAction::Help, "help", "index"},
                                  {StandardAction::HelpIndex, "helpindex", "index"},
                                  {StandardAction::HelpSearch, "helpsearch", "buscar"},
                                  {StandardAction::HelpOnHelp, "helponhelp", "ayuda"},
                                  {StandardAction::PrintSetup, "printsetup", nullptr},
                                  {StandardAction::Print, "print", nullptr}};
    for (const Case& c : cases) {
        display.standardAction(*window, c.action);
        json message = last();
        EXPECT_EQ(message["type"], "standard") << c.name;
        EXPECT_EQ(message["window"], window->id()) << c.name;
        EXPECT_EQ(message["action"], c.name);
        if (c.page) {
            EXPECT_EQ(message["page"], c.page) << c.name;
        } else {
            EXPECT_FALSE(message.contains("page")) << c.name;
        }
    }
}

TEST_F(WebDisplayTest, AMovedWindowIsSentAtItsNewPlace) {
    // Only the position changes and the size stays, yet "at" carries all four numbers, so the
    // browser never has to combine an old size with a new place.
    window->setGeometry({30, 5, 200, 120});
    json message = last();
    EXPECT_EQ(message["type"], "update");
    EXPECT_EQ(message["at"], json::array({30, 5, 200, 120}));
    sent.clear();
    // A resync must use the window's current place, not the one it opened with.
    display.resync();
    EXPECT_EQ(last()["window"]["at"], json::array({30, 5, 200, 120}));
}

TEST_F(WebDisplayTest, MessageBoxesAreShownAnsweredAndResentOnResync) {
    // The box answers to a queue of its own, apart from the window's, so the code that waits for
    // the answer does not have to sort it out from the user's other input.
    auto replyTo = std::make_shared<platform::EventQueue>();
    platform::ui::MessageBoxRequest box;
    box.id = 42;
    box.window = window->id();
    box.text = platform::utf8ToCp1252("¿Borrar?|Seguro").value();
    box.caption = "ZEMO";
    box.icon = platform::ui::MessageIcon::Question;
    box.buttons = platform::ui::MessageButton::Yes | platform::ui::MessageButton::Cancel;
    box.defaultButton = platform::ui::MessageButton::Cancel;
    display.messageBoxShown(box, replyTo);
    // The box goes out with its text in UTF-8 and its icon and buttons as names. The "|" in the
    // text travels unchanged.
    EXPECT_EQ(last(), json::parse(R"({"type":"box","box":{"id":42,"window":)" + std::to_string(window->id()) +
                                  R"(,"text":"¿Borrar?|Seguro","caption":"ZEMO","icon":"question",
                                  "buttons":["yes","cancel"],"default":"cancel"}})"));

    display.receive(R"({"type":"answer","box":42,"button":"yes"})");
    auto answer = replyTo->poll();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, EventKind::Answer);
    // The target of an answer is the id of the box, where other events carry the id of the window.
    EXPECT_EQ(answer->target, 42u);
    EXPECT_EQ(answer->button, static_cast<int>(platform::ui::MessageButton::Yes));
    EXPECT_TRUE(queued().empty()) << "the answer goes to the box's queue only";

    sent.clear();
    display.resync();
    // The window comes before the box that names it, so the browser already has that window when
    // the box arrives.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(json::parse(sent[0])["type"], "open");
    EXPECT_EQ(json::parse(sent[0])["window"]["id"], window->id());
    EXPECT_EQ(json::parse(sent[1])["box"]["id"], 42);

    // Once closed, the box is forgotten: a late answer, such as one already on its way from the
    // browser, puts nothing on the reply queue.
    display.messageBoxClosed(42);
    EXPECT_EQ(last(), (json{{"type", "boxClosed"}, {"id", 42}}));
    display.receive(R"({"type":"answer","box":42,"button":"yes"})");
    EXPECT_FALSE(replyTo->poll()) << "a closed box takes no answer";
}

TEST_F(WebDisplayTest, AClosedWindowTakesNoInput) {
    window->close();
    EXPECT_EQ(last(), (json{{"type", "closed"}, {"id", window->id()}}));
    EXPECT_FALSE(display.showsWindows());
    // This counts the openings and does not go down when a window closes, unlike showsWindows,
    // which looks at what is shown now.
    EXPECT_EQ(display.windowsOpened(), 1u);
    display.receive(R"({"type":"close","window":)" + std::to_string(window->id()) + "}");
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(last()["type"], "refused");
}

TEST_F(WebDisplayTest, ADownloadWaitsForTheBrowserAndStopsWhenItCancels) {
    auto download = display.startDownload(*window, "P\xF3lizas.csv");
    ASSERT_TRUE(download);
    // The window's own messages are already in sent, so the download's parts are found by counting
    // from here.
    std::size_t const before = sent.size();
    std::uint64_t const parts = host::session::WebDisplay::partsInFlight;

    // The first parts go out at once; the next one waits until the browser has received one of
    // them (the writer is released by the acknowledgement, so the test joins it only after that).
    for (std::uint64_t part = 1; part < parts; ++part)
        ASSERT_TRUE(download->write("a;b\r\n"));
    // The display chooses the id and the test learns it from the first part, as the browser does.
    // Acknowledgements and the cancel must carry it.
    std::uint64_t const id = json::parse(sent.at(before))["download"];
    // Set on the writer's thread and read on this one. It starts as false, so a write that fails
    // or is refused leaves the check below failing.
    std::atomic<bool> written{false};
    std::thread writer([&] { written = download->write("c;d\r\n"); });
    display.receive(json{{"type", "downloaded"}, {"download", id}, {"part", 1}}.dump());
    // The writer's thread adds to sent through the callback, so the list must not be read again
    // until that thread has ended.
    writer.join();
    EXPECT_TRUE(written);
    // The loop sent parts - 1 messages and the thread one more. The acknowledgement adds none,
    // since a valid one gets no reply.
    ASSERT_EQ(sent.size(), before + parts);
    json const first = json::parse(sent[before]);
    EXPECT_EQ(first["type"], "download");
    EXPECT_EQ(first["name"], "Pólizas.csv");
    EXPECT_EQ(first["window"], window->id());
    EXPECT_EQ(first["part"], 1);
    EXPECT_EQ(first["data"], "a;b\r\n");
    EXPECT_FALSE(json::parse(sent[before + 1]).contains("name")) << "only the first part names the file";
    EXPECT_EQ(json::parse(sent.back())["part"], parts);

    // Malformed acknowledgements are refused; one for no download is ignored.
    sent.clear();
    display.receive(R"({"type":"downloaded","download":"x","part":1})");
    display.receive(R"({"type":"downloaded","download":1})");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(json::parse(sent[0])["type"], "refused");
    // The well-formed cancel names a download that does not exist, so it gets no refusal and
    // leaves the real download running.
    display.receive(json{{"type", "cancelDownload"}, {"download", id + 100}}.dump());
    EXPECT_EQ(sent.size(), 2u);

    display.receive(json{{"type", "cancelDownload"}, {"download", id}}.dump());
    EXPECT_FALSE(download->write("e;f\r\n")) << "cancelled: the writer stops";
    // Even a cancelled download is closed with an end message, whose "complete" of false tells the
    // browser that the file is not whole.
    download->finish(false);
    json const end = last();
    EXPECT_EQ(end["type"], "downloadEnd");
    EXPECT_EQ(end["download"], id);
    EXPECT_EQ(end["complete"], false);
}

TEST_F(WebDisplayTest, APageToPrintGoesLikeAFileMarkedForPrinting) {
    auto page = display.startPrint(*window);
    ASSERT_TRUE(page);
    std::size_t const before = sent.size();
    ASSERT_TRUE(page->write("{\"title\":\"Vencimientos\",\"facts\":[]}\n"));
    ASSERT_TRUE(page->write("[\"P-1\"]\n"));
    page->finish(true);
    // Two writes and the end make three messages: each write travels as one part, and finish adds
    // no further part.
    ASSERT_EQ(sent.size(), before + 3);
    json const first = json::parse(sent[before]);
    EXPECT_EQ(first["type"], "download");
    EXPECT_EQ(first["print"], true);
    EXPECT_FALSE(first.contains("name")) << "a page is no file to save";
    EXPECT_FALSE(json::parse(sent[before + 1]).contains("print")) << "only the first part says so";
    EXPECT_EQ(last(), (json{{"type", "downloadEnd"},
                            {"download", first["download"]},
                            {"window", window->id()},
                            {"complete", true}}));
    // A download started after the print checks that the mark belongs to one transfer and does not
    // carry over to the next.
    auto file = display.startDownload(*window, "lista.csv");
    ASSERT_TRUE(file->write("a\r\n"));
    EXPECT_FALSE(last().contains("print")) << "a file to save is not printed";
    file->finish(false);
}

} // namespace
