#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/Application.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

namespace orvex::xmlviewer::testing {

// A test's machine: the virtual clock, a scripted person and the forms runtime.
class ViewerTest : public ::testing::Test {
protected:
    std::shared_ptr<runtime::VirtualClock> clock = std::make_shared<runtime::VirtualClock>();
    runtime::ScopedClock scopedClock{clock};
    std::shared_ptr<forms::ScriptedDriver> person = std::make_shared<forms::ScriptedDriver>();
    forms::Application application{person};
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the call and gives the error it raised, failing the test when it raised none.
template <class Call>
runtime::Error RaisedBy(Call call) {
    try {
        call();
    } catch (const runtime::Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error was raised";
    return runtime::Error(0, "");
}

}  // namespace orvex::xmlviewer::testing
