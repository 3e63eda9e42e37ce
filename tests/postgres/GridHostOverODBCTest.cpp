// The sample host shows the same screens from the sample database as library files and from the same
// data on a PostgreSQL server through ODBC.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/runtime/Strings.h"
#include "tests/postgres/PostgresDatabase.h"
#include "tests/suite/DatabaseFolder.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::suite {
namespace {

namespace fs = std::filesystem;

fs::path SampleScripts() { return fs::path(ORVEX_SOURCE_DIR) / "examples" / "sampledb"; }

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A library script of the sample database as the server runs it in the library's schema: DOUBLE spelled
// DOUBLE PRECISION and, in the data libraries, field names quoted so that they keep their upper case (the
// catalog's are read by unquoted names, which the server folds alike in its tables and in the queries).
// The generated table for measuring loads (made with SQLite's printf) is left out: the host does not
// show it.
std::string ServerScript(const std::string& library, const std::string& script, bool quoteFieldNames) {
    std::string converted = "CREATE SCHEMA " + library + ";SET search_path TO " + library + ";";
    for (const std::string& statement : runtime::Split(std::regex_replace(script, std::regex("--[^\n]*"), ""), ";")) {
        if (statement.find("PERFDATA") != std::string::npos) continue;
        std::string text = statement;
        if (quoteFieldNames && text.find("CREATE TABLE") != std::string::npos) {
            text = std::regex_replace(text, std::regex(R"(\n([ \t]+)([A-Z][A-Z0-9_]*)([ \t]+[A-Z]))"), "\n$1\"$2\"$3");
            text = std::regex_replace(text, std::regex(R"("PRIMARY" KEY)"), "PRIMARY KEY");
            std::smatch key;
            if (std::regex_search(text, key, std::regex(R"(PRIMARY KEY \(([^)]*)\))"))) {
                const std::string names = std::regex_replace(key[1].str(), std::regex(R"(\b([A-Z][A-Z0-9_]*)\b)"), "\"$1\"");
                text = key.prefix().str() + "PRIMARY KEY (" + names + ")" + key.suffix().str();
            }
        }
        converted += std::regex_replace(text, std::regex(R"(\bDOUBLE\b)"), "DOUBLE PRECISION") + ";";
    }
    return converted;
}

// The sample's stored procedure as a function returning rows.
const char* const ServerProcedure = R"(
CREATE TYPE QZTDTA.CUSTOMERROW AS ("CUSNO" DECIMAL(7, 0), "CUSNAM" CHAR(30), "CUSCTY" CHAR(20));
CREATE FUNCTION QZTDTA.GETCUSTOMERS(MINCUS DECIMAL) RETURNS SETOF QZTDTA.CUSTOMERROW LANGUAGE SQL AS
    'SELECT "CUSNO", "CUSNAM", "CUSCTY" FROM QZTDTA.CUSTMAST WHERE "CUSNO" >= MINCUS ORDER BY "CUSNO"')";

// What gridhost prints with the environment variable set, for the SQL text given (none: its sample
// screens).
std::string GridHostOutput(const std::string& variable, const std::string& value, const std::string& sql = "") {
    const fs::path output = orvex::testing::TestEnvironment::Scratch() / (variable + ".txt");
    const std::string command = variable + "='" + value + "' '" +
                                (orvex::testing::TestEnvironment::BinaryFolder() / "gridhost").string() + "' " +
                                (sql.empty() ? "" : "'" + sql + "' ") + "> '" + output.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(output);
    return ReadFile(output);
}

TEST(GridHostOverODBCTest, TheSampleScreensAreTheSameFromLibraryFilesAndFromTheServer) {
    if (const std::string why = testing::PostgresDatabase::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    testing::PostgresDatabase server;
    server.Run(ServerScript("QZTDTA", ReadFile(SampleScripts() / "QZTDTA.sql"), true));
    server.Run(ServerScript("QSYS2", ReadFile(SampleScripts() / "QSYS2.sql"), false));
    server.Run(ServerProcedure);

    const fs::path sample = testing::MakeSampleDatabase();
    const std::string files = GridHostOutput("ORVEX_DATABASE", sample.string());
    const std::string odbc = GridHostOutput("ORVEX_ODBC", server.ConnectionString());
    EXPECT_NE(files.find("Customer number"), std::string::npos) << files;
    EXPECT_EQ(odbc, files);

    // SQL text that begins with a comment is SQL, not an option.
    const std::string commented = "-- the customers of one city\nSELECT \"CUSNAM\" FROM QZTDTA.CUSTMAST";
    const std::string fromFiles = GridHostOutput("ORVEX_DATABASE", sample.string(), commented);
    EXPECT_EQ(fromFiles.find("usage"), std::string::npos) << fromFiles;
    EXPECT_EQ(GridHostOutput("ORVEX_ODBC", server.ConnectionString(), commented), fromFiles);
}

}  // namespace
}  // namespace orvex::suite
