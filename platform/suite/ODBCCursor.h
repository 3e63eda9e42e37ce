#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "platform/ado/Cursor.h"
#include "platform/suite/ODBCTypeMap.h"

namespace orvex::suite {

// The rows of one executed ODBC statement, fetched a block at a time into bound column buffers and
// handed out one row at a time as the recordset moves. It keeps the connection's handles while it
// lives, so a recordset outlives the connection it came from.
class ODBCCursor : public ado::Cursor {
public:
    // Takes the statement, executed and holding a result, and the parameter values bound to it.
    ODBCCursor(std::shared_ptr<void> connection, void* statement, std::deque<ODBCBoundValue> parameters);
    ~ODBCCursor() override;
    ODBCCursor(const ODBCCursor&) = delete;
    ODBCCursor& operator=(const ODBCCursor&) = delete;

    const std::vector<ado::FieldInfo>& Describe() const override { return fields_; }
    bool Fetch() override;
    runtime::Variant Value(int index) const override;
    void Rewind() override;
    bool Rerun(const std::vector<runtime::Variant>& values) override;

private:
    void Bind();
    void Execute();

    std::shared_ptr<void> connection_;
    void* statement_;
    std::deque<ODBCBoundValue> parameters_;
    std::vector<ado::FieldInfo> fields_;
    std::vector<ODBCColumn> columns_;
    std::vector<runtime::Variant> longValues_;  // of the current row, for the columns read value by value
    bool anyLong_ = false;
    uint64_t fetched_ = 0;  // rows of the block the driver filled
    size_t position_ = 0;   // row of the block that is current
    bool end_ = false;
};

}  // namespace orvex::suite
