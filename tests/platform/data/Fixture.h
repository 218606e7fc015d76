#pragma once

#include "platform/core/ErrorReporter.h"
#include "platform/core/StoredDate.h"
#include "platform/data/Database.h"
#include "platform/data/FileManager.h"
#include "platform/data/RelationManager.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fixture {

// A small dictionary of three tables: parents (PAR), their children (CHI, with a long text) and a
// lookup table the children join to (REF). Deleting a parent with children is refused; REF only
// serves the join.
#pragma pack(push, 1)
struct ParRecord {
    char CODE[9];
    char NAME[41];
    platform::StoredDate FECHA;
    double IMPORTE;
};
struct ChiRecord {
    char CODE[9];
    char LINE[5];
    char TEXTO[9001];
    char REF[7];
};
struct RefRecord {
    char REF[7];
    char LABEL[21];
};
#pragma pack(pop)

enum ParField : std::size_t { ParCode, ParName, ParFecha, ParImporte };
enum ChiField : std::size_t { ChiCode, ChiLine, ChiTexto, ChiRef };
enum RefField : std::size_t { RefRef, RefLabel };
enum ParKey : std::size_t { ParByCode, ParByName, ParByFecha };
enum ChiKey : std::size_t { ChiByCodeLine, ChiByRef };

extern const platform::data::TableDef PAR;
extern const platform::data::TableDef CHI;
extern const platform::data::TableDef REF;
extern const platform::data::RelationDef ParChi;
extern const platform::data::RelationDef RefChi;
const platform::data::Dictionary& dictionary(int version = 1);

// Keeps every error it is given.
class RecordingReporter : public platform::ErrorReporter {
public:
    platform::Level report(const platform::Error& error) override {
        errors.push_back(error);
        return platform::Level::Notify;
    }
    std::vector<platform::Error> errors;
};

// One thread's record buffers, FileManagers and RelationManagers over the fixture's tables.
struct Tables {
    explicit Tables(platform::data::Database& database);

    ParRecord par{};
    ChiRecord chi{};
    RefRecord ref{};
    platform::data::FileManager parFile;
    platform::data::FileManager chiFile;
    platform::data::FileManager refFile;
    platform::data::RelationManager parRelate;
    platform::data::RelationManager chiRelate;
    platform::data::RelationManager refRelate;
    RecordingReporter reporter;

    // Insert helpers for arranging data; they fail the test when the write fails.
    void addPar(const std::string& code, const std::string& name = "", platform::StoredDate date = {},
                double amount = 0);
    void addChi(const std::string& code, const std::string& line, const std::string& ref = "",
                const std::string& utf8Text = "");
    void addRef(const std::string& ref, const std::string& label);
};

// Copies UTF-8 text into a Windows-1252 field of `size` bytes.
void setText(char* field, std::size_t size, const std::string& utf8);
template <std::size_t N> void setText(char (&field)[N], const std::string& utf8) {
    setText(field, N, utf8);
}
std::string utf8(std::string_view cp1252);

// The engine a test runs on; PostgreSQL cases skip unless ZEMO_TEST_POSTGRES is set.
class DataTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The URL of this test's own empty database (a temp file, or a fresh PostgreSQL schema).
    std::string url() const { return m_url; }
    // The PostgreSQL schema (and application name) of this test; empty on SQLite.
    std::string schema() const { return m_schema; }
    std::unique_ptr<platform::data::Database> openDatabase(int version = 1);

    std::unique_ptr<platform::data::Database> database;
    std::unique_ptr<Tables> tables;

private:
    std::string m_url;
    std::string m_folder;
    std::string m_schema;
};

std::string engineName(const ::testing::TestParamInfo<const char*>& info);

} // namespace fixture
