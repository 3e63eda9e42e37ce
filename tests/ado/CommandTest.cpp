/*
 * Tests that Command runs text and stored procedures through its connection, binding values either
 * from an array given to Execute or from its input parameters. The tests also cover the errors
 * Command raises for a missing or closed connection, empty text, a wrong value count and an
 * unknown parameter name. A recording connection stands in for the database: it keeps the
 * statement and values it is handed, reports 3 affected rows and answers with a one-row cursor.
 * Each test can then check what Command passed down and what it handed back.
 */
#include <gtest/gtest.h>


#include "platform/ado/AdoError.h"
#include "platform/ado/Command.h"
#include "platform/ado/MemoryCursor.h"
#include "platform/runtime/Error.h"
#include "tests/ado/AdoTesting.h"

namespace orvex::ado {
namespace {

using ado::testing::ArrayOf;
using ado::testing::ErrorNumber;

using runtime::Variant;

// A database that records what it was asked to run and answers with one row holding the first value.
class RecordingConnection : public Connection {
public:
    std::string ran;
    std::vector<Variant> values;
    bool released = false;

protected:
    // Answers an UPDATE with no cursor, which the test expects back as a closed recordset. Any
    // other statement gets one field V holding the first bound value, or Empty when nothing was
    // bound.
    std::unique_ptr<Cursor> RunStatement(const std::string& sql, const std::vector<Variant>& given, int32_t& affected,
                                         bool) override {
        ran = sql;
        values = given;
        affected = 3;
        if (sql.starts_with("UPDATE")) return nullptr;
        return std::make_unique<MemoryCursor>(std::vector<FieldInfo>{{"V"}},
                                              std::vector<std::vector<Variant>>{{given.empty() ? Variant() : given[0]}});
    }
    // Writes the output parameter PrmHdr and echoes the first parameter's value as the single
    // field, so the test sees both that inputs arrived and that outputs reach the command's
    // collection.
    std::unique_ptr<Cursor> RunStoredProcedure(const std::string& name, Parameters& parameters, int32_t&) override {
        ran = "CALL " + name;
        parameters.Item("PrmHdr")->Value("Number, Name");
        return std::make_unique<MemoryCursor>(std::vector<FieldInfo>{{"IN"}},
                                              std::vector<std::vector<Variant>>{{parameters.Item(0)->Value()}});
    }
    // Adds nothing, so the parameters the test appends are the only ones.
    void ReadProcedureParameters(const std::string&, Parameters&) override {}
    // Records the release, which the test checks after Close.
    void Release() override { released = true; }
};



TEST(CommandTest, RunsTextWithArrayValuesOrTheCollection) {
    auto connection = std::make_shared<RecordingConnection>();
    Command command;
    command.ActiveConnection(connection);
    command.CommandText("SELECT ? FROM T");
    Variant affected;
    // An array given to Execute is bound in place of the collection: two values given, two bound,
    // and the field echoes the first, "x".
    RecordsetPtr rs = command.Execute(affected, ArrayOf({Variant("x"), Variant(int32_t{2})}));
    EXPECT_EQ(connection->ran, "SELECT ? FROM T");
    ASSERT_EQ(connection->values.size(), 2u);
    EXPECT_EQ(*rs->Fields().Item(0)->Value().Get<std::string>(), "x");
    EXPECT_EQ(*affected.Get<int32_t>(), 3);

    command.Parameters().Append(command.CreateParameter("A", adInteger, adParamInput, 0, Variant(int32_t{7})));
    command.Parameters().Append(command.CreateParameter("B", adVarChar, adParamOutput));
    // With no values given, the input parameter A is bound with 7, while the output parameter B is
    // left out.
    command.Execute();
    ASSERT_EQ(connection->values.size(), 1u) << "only input parameters are bound";
    EXPECT_EQ(*connection->values[0].Get<int32_t>(), 7);

    command.CommandText("UPDATE T SET A = 1");
    EXPECT_EQ(command.Execute()->State(), adStateClosed) << "no rows gives a closed recordset";
}

TEST(CommandTest, StoredProcedureTakesInputValuesAndSetsOutputs) {
    auto connection = std::make_shared<RecordingConnection>();
    Command command;
    command.ActiveConnection(connection);
    command.CommandText("QZTDTA.GETCUST");
    command.CommandType(adCmdStoredProc);
    command.Parameters().Append(command.CreateParameter("MINCUS", adNumeric));
    command.Parameters().Append(command.CreateParameter("PrmHdr", adVarChar, adParamOutput, 200));
    Variant affected;
    // The array's 5 goes to MINCUS, and -1 as options keeps the stored-procedure type, so the
    // connection is asked to CALL.
    RecordsetPtr rs = command.Execute(affected, ArrayOf({Variant(int32_t{5})}), -1);
    EXPECT_EQ(connection->ran, "CALL QZTDTA.GETCUST");
    command.CommandType(adCmdText);
    // The type is now text, but the options carry adCmdStoredProc along with a further flag, and
    // the run still CALLs.
    command.Execute(affected, Variant::Missing(), adCmdStoredProc | 0x80);
    EXPECT_EQ(connection->ran, "CALL QZTDTA.GETCUST") << "the options name the type for this run";
    command.CommandType(adCmdStoredProc);
    // rs comes from the first run, so it still holds the 5 echoed then.
    EXPECT_EQ(*rs->Fields().Item(0)->Value().Get<int32_t>(), 5);
    // Lookup by name ignores case: "prmhdr" finds PrmHdr, whose value the connection wrote.
    EXPECT_EQ(*command.Parameters().Item("prmhdr")->Value().Get<std::string>(), "Number, Name");
    EXPECT_EQ(*command.Parameters().Item(0)->Value().Get<int32_t>(), 5) << "the value is kept";

    // Two array values where one was accepted before are refused with ParameterCount.
    EXPECT_EQ(ErrorNumber([&] { command.Execute(affected, ArrayOf({Variant(int32_t{1}), Variant(int32_t{2})})); }),
              adErr::ParameterCount);
    EXPECT_EQ(ErrorNumber([&] { command.Parameters().Item("NOPE"); }), adErr::ItemNotFound);
}

// The connection is checked before the text: text alone fails on the connection, and a connection
// with empty text fails on the text.
TEST(CommandTest, RefusesToRunWithoutConnectionOrText) {
    auto connection = std::make_shared<RecordingConnection>();
    Command command;
    command.CommandText("SELECT 1");
    EXPECT_EQ(ErrorNumber([&] { command.Execute(); }), adErr::InvalidConnection);
    command.ActiveConnection(connection);
    command.CommandText("");
    EXPECT_EQ(ErrorNumber([&] { command.Execute(); }), adErr::NoCommandText);
    command.CommandText("SELECT 1");
    // Closing the connection releases it; the command then refuses it, and a second Close fails as
    // on a closed object.
    connection->Close();
    EXPECT_TRUE(connection->released);
    EXPECT_EQ(ErrorNumber([&] { command.Execute(); }), adErr::InvalidConnection);
    EXPECT_EQ(ErrorNumber([&] { connection->Close(); }), adErr::ObjectClosed);
}

}  // namespace
}  // namespace orvex::ado
