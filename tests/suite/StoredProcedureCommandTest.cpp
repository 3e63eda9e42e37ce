/*
 * Checks StoredProcedureCommand, which is built from a procedure name alone and prepares an ADO
 * command whose parameters come from the database. Each test runs with the sample database that
 * the fixture makes the configured one. The tests cover lookup by qualified and unqualified names
 * and input values passed to Execute or set on the parameters beforehand. They also cover the
 * output header parameter being filled by a run and the error for a name that is not found.
 */
#include <gtest/gtest.h>

#include "platform/ado/AdoError.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "platform/suite/SQLiteConnection.h"
#include "platform/suite/StoredProcedureCommand.h"
#include "tests/suite/DatabaseFolder.h"

namespace orvex::suite {
namespace {

using runtime::Variant;

class StoredProcedureCommandTest : public ::testing::Test {
protected:
    testing::ScopedDatabase database{testing::MakeSampleDatabase()};
};

TEST_F(StoredProcedureCommandTest, PreparesByNameRunsAndSetsTheHeaderParameter) {
    // The lower-case name without a library finds the same procedure as the qualified one.
    for (const char* name : {"QZTDTA.GETCUSTOMERS", "getcustomers"}) {
        StoredProcedureCommand procedure(name);
        const ado::CommandPtr& command = procedure.Command();
        ASSERT_EQ(command->Parameters().Count(), 2) << name;
        const ado::ParameterPtr& header = command->Parameters().Item("PrmHdr");
        EXPECT_EQ(header->Direction(), ado::adParamOutput);
        EXPECT_EQ(header->Type(), ado::adVarChar);
        EXPECT_EQ(command->Parameters().Item(0)->Precision(), 7);

        Variant affected;
        // The one value in the array goes to the input parameter: 1004 gives 2 records, starting
        // with customer 1004, and the run fills the output parameter.
        ado::RecordsetPtr rs =
            command->Execute(affected, Variant(runtime::VariantArray::FromList({Variant(int32_t{1004})})), -1);
        EXPECT_EQ(runtime::CStr(rs->Fields().Item("CUSNO")->Value()), "1004");
        EXPECT_EQ(rs->RecordCount(), 2);
        EXPECT_EQ(runtime::CStr(command->Parameters().Item("PrmHdr")->Value()), "Number, Name, City");
    }
}

TEST_F(StoredProcedureCommandTest, InputValuesSetOnTheParametersAreUsed) {
    StoredProcedureCommand procedure("QZTDTA.GETCUSTOMERS");
    procedure.Command()->Parameters().Item("MINCUS")->Value(Variant(int32_t{1005}));
    // Execute with no arguments uses the value set on MINCUS: 1005 gives one record where 1004
    // gave two.
    ado::RecordsetPtr rs = procedure.Command()->Execute();
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(StoredProcedureCommandTest, UnknownProcedureIsAnError) {
    // The constructor itself raises the error, so FAIL runs only when a missing procedure is
    // accepted.
    try {
        StoredProcedureCommand procedure("QZTDTA.NOSUCH");
        FAIL();
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Number(), ado::adErr::ProviderFailed);
        EXPECT_EQ(error.Description(), "The stored procedure QZTDTA.NOSUCH does not exist.");
    }
}

}  // namespace
}  // namespace orvex::suite
