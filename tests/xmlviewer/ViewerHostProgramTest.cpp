/*
 * Runs the built viewerhost program as a child process through popen and checks what it prints and
 * its exit status. RunViewerHost quotes the program's path, sends standard error to /dev/null and
 * gives it an empty standard input, so only standard output is compared. Callers quote file paths
 * themselves.
 */
#include <sys/wait.h>

#include <cstdio>

#include "tests/support/TestEnvironment.h"
#include "tests/xmlviewer/ViewerTestHost.h"

namespace orvex::xmlviewer {
namespace {

using orvex::testing::TestEnvironment;

struct HostRun {
    int exitCode = -1;
    std::string output;
};

// Runs the sample host with the arguments and reads what it prints.
HostRun RunViewerHost(const std::string& arguments) {
    const std::string command =
        "'" + (TestEnvironment::BinaryFolder() / "viewerhost").string() + "' " + arguments + " 2>/dev/null </dev/null";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, read);
    int status = pclose(pipe);
    // A child ended by a signal gives -1, the same value a failed popen leaves.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ViewerHostProgram, PrintsTheWindowOfAFileInEitherView) {
    const std::filesystem::path file = TestEnvironment::Scratch() / "small.xml";
    testing::WriteFile(file, "<list kind=\"short\"><item n=\"1\"/></list>");
    struct Case {
        std::string view;
        std::string printed;
    };
    // The grid prints each element and each attribute as name = value, indented two spaces per
    // level. The text view puts child elements on their own lines, indented with a tab.
    const Case cases[] = {
        {"--grid", "View: As Grid\nlist\n  kind = short\n  item\n    n = 1\n"},
        {"--text", "View: As Text\n<list kind=\"short\">\n\t<item n=\"1\"/>\n</list>\n"},
    };
    for (const Case& c : cases) {
        HostRun run = RunViewerHost("'" + file.string() + "' " + c.view);
        EXPECT_EQ(run.exitCode, 0) << c.view;
        EXPECT_EQ(run.output, "[XMLViewer - " + file.string() + "]\n" + c.printed);
    }
    EXPECT_EQ(RunViewerHost("'" + (TestEnvironment::Scratch() / "missing.xml").string() + "'").exitCode, 1);
}

TEST(ViewerHostProgram, ShowsTheBundledDocumentByDefault) {
    HostRun run = RunViewerHost("--grid");
    EXPECT_EQ(run.exitCode, 0);
    // Only the end of the title is matched, so the test holds whatever folder comes before
    // documents/orders.xml.
    EXPECT_NE(run.output.find("documents/orders.xml]\nView: As Grid\norders\n"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace orvex::xmlviewer
