// The three programs on a real X server (the Xvfb that xvfb-run starts for this test program): each
// opens its window, and closes it when the window gets a close request, as from its close box. The
// test waits for the window by the server's own events and for the program's end by its process.
#include <gtest/gtest.h>

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestEnvironment.h"

namespace orvex::desktop {
namespace {

namespace fs = std::filesystem;
using orvex::testing::TestEnvironment;

// The X server, watched for top-level windows that appear.
class XServer {
public:
    XServer() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~XServer() { xcb_disconnect(connection_); }
    bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

    // The next top-level window mapped on the screen (0 when none comes within the limit).
    xcb_window_t NextMappedWindow(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
                if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (mapped->event == root_ && !mapped->override_redirect) return mapped->window;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return 0;
            pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
            if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) return 0;
        }
    }

    std::string Title(xcb_window_t window) {
        const xcb_atom_t name = Atom("_NET_WM_NAME");
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (reply == nullptr) return {};
        std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return title;
    }

    // What the close box of the window's frame sends: WM_DELETE_WINDOW by WM_PROTOCOLS.
    void RequestClose(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The update program's machine: nothing to wait for and nothing to replace.
void PrepareUpdateMachine() {
    win32::Registry::SetValue(win32::RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                              "ProgramFilesDir", win32::RegistryValue::String("C:\\Program Files"));
    const fs::path maker = win32::Paths::ToLinux("C:\\Program Files\\Tolvane, Ltd");
    fs::create_directories(maker / "Temp");
    std::ofstream(maker / "PossiblyRunningApps.ini") << "[Apps]\r\n";
    std::ofstream(maker / "UpdateWardenFilelist.ini") << "[Files]\r\n";
}

TEST(ProgramWindows, EachProgramOpensItsWindowAndClosesItOnACloseRequest) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    const fs::path bin = TestEnvironment::BinaryFolder();
    const std::string document = fs::path(ORVEX_SAMPLE_DOCUMENT).lexically_normal().string();
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        std::string title;  // the window's caption starts with it
    };
    const Case cases[] = {
        {"gridhost", {"SELECT CUSNO, CUSNAM FROM QZTDTA.CUSTMAST"}, "SELECT CUSNO"},
        {"viewerhost", {document}, ""},
        {"updatewarden", {}, ""},
    };
    for (const Case& c : cases) {
        PrepareUpdateMachine();
        const fs::path output = TestEnvironment::Scratch() / (std::string(c.program) + ".out");
        orvex::testing::ChildProcess program(bin / c.program, c.arguments, output, {"ORVEX_DRIVER=desktop"});
        const xcb_window_t window = server.NextMappedWindow(std::chrono::seconds(60));
        ASSERT_NE(window, 0u) << c.program << " showed no window: " << Contents(output);
        EXPECT_EQ(server.Title(window).rfind(c.title, 0), 0u) << c.program << ": " << server.Title(window);
        EXPECT_FALSE(program.Exited()) << c.program;
        server.RequestClose(window);
        ASSERT_TRUE(orvex::testing::WaitUntil([&] { return program.Exited(); }, {}, {program.Pid()}))
            << c.program << " did not end: " << Contents(output);
        EXPECT_TRUE(program.ExitedWith(0)) << c.program << ": " << Contents(output);
    }
}

// A second update program started on the desktop while one runs tells the person why it ends in a message
// box titled "ORVEXUpdateWarden", as well as on standard error, and ends with 1 once the box is closed; the
// first goes on.
TEST(ProgramWindows, ASecondUpdateProgramShowsWhyItEndsInAMessageBox) {
    XServer server;
    ASSERT_TRUE(server.Connected()) << "run under xvfb-run";
    PrepareUpdateMachine();
    const fs::path bin = TestEnvironment::BinaryFolder();
    const fs::path scratch = TestEnvironment::Scratch();
    orvex::testing::ChildProcess first(bin / "updatewarden", {}, scratch / "first.out", {"ORVEX_DRIVER=desktop"});
    ASSERT_NE(server.NextMappedWindow(std::chrono::seconds(60)), 0u) << Contents(scratch / "first.out");

    orvex::testing::ChildProcess second(bin / "updatewarden", {}, scratch / "second.out", {"ORVEX_DRIVER=desktop"});
    const xcb_window_t box = server.NextMappedWindow(std::chrono::seconds(60));
    ASSERT_NE(box, 0u) << "no message box: " << Contents(scratch / "second.out");
    EXPECT_EQ(server.Title(box), "ORVEXUpdateWarden");
    EXPECT_FALSE(second.Exited()) << "the box waits for the person";
    server.RequestClose(box);
    ASSERT_TRUE(orvex::testing::WaitUntil([&] { return second.Exited(); }, {}, {second.Pid()}));
    EXPECT_TRUE(second.ExitedWith(1));
    EXPECT_EQ(Contents(scratch / "second.out"),
              "ORVEXUpdateWarden is already running on this machine; this start changes nothing.\n");
    EXPECT_FALSE(first.Exited());
}

}  // namespace
}  // namespace orvex::desktop
