// Starts and stops the PostgreSQL server that the tests of the ODBC connection run against, once for a
// whole test run:
//
//   postgres_fixture start <state file>   makes a cluster in a new temporary folder, starts the server
//                                         on a Unix socket in that folder only (no TCP) and waits until it
//                                         accepts connections; writes where it is into the state file
//   postgres_fixture stop <state file>    stops that server and removes its folder
//
// The server refuses to run as root: run by root, the folder is given to the account "nobody" and the
// server's programs run as that account. Without the PostgreSQL programs the state file says so and
// the tests that need the server skip themselves.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EventWait.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Superuser = "orvex";

// The newest PostgreSQL installation's programs folder; empty when there is none.
fs::path ServerPrograms() {
    fs::path found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "postgres") && fs::exists(bin / "initdb") && (found.empty() || bin > found)) found = bin;
    }
    return found;
}

// The account the server runs as: "nobody" when this program runs as root, else this program's own.
struct Account {
    uid_t User = getuid();
    gid_t Group = getgid();
};

Account ServerAccount() {
    Account account;
    if (getuid() != 0) return account;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) throw std::runtime_error("the account nobody does not exist");
    account.User = nobody->pw_uid;
    account.Group = nobody->pw_gid;
    return account;
}

// Starts a program as the account with its output in the log file; returns its process id.
pid_t Start(const std::vector<std::string>& arguments, const Account& account, const fs::path& log) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        setsid();
        // The server's account may not enter the folder this program was started in.
        if (chdir(log.parent_path().c_str()) != 0) _exit(125);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(account.Group) != 0 || setuid(account.User) != 0)) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

int Finish(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True once the server has written "ready" as the status line of its postmaster.pid.
bool Ready(const fs::path& data) {
    std::istringstream lines(ReadFile(data / "postmaster.pid"));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (number == 8) return line.starts_with("ready");
    }
    return false;
}

int StartServer(const fs::path& state) {
    const fs::path programs = ServerPrograms();
    if (programs.empty()) {
        std::ofstream(state) << "absent\n";
        std::cout << "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/postgres): its tests will skip\n";
        return 0;
    }
    char pattern[] = "/tmp/orvex-postgres-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    const fs::path folder = pattern;
    const Account account = ServerAccount();
    if (chown(folder.c_str(), account.User, account.Group) != 0) throw std::runtime_error("chown failed");
    const fs::path data = folder / "data";
    const fs::path log = folder / "server.log";
    {
        std::ofstream(log).flush();
        if (chown(log.c_str(), account.User, account.Group) != 0) throw std::runtime_error("chown failed");
    }
    const int made = Finish(Start({(programs / "initdb").string(), "-D", data.string(), "-U", Superuser, "-A", "trust",
                                   "-E", "UTF8", "--locale=C", "--no-sync"},
                                  account, log));
    if (made != 0) {
        std::cerr << "initdb failed:\n" << ReadFile(log);
        return 1;
    }
    const pid_t server = Start({(programs / "postgres").string(), "-D", data.string(), "-k", folder.string(), "-c",
                                "listen_addresses=", "-c", "fsync=off", "-c", "full_page_writes=off", "-c",
                                "synchronous_commit=off", "-c", "max_connections=200"},
                               account, log);
    std::ofstream(state) << "running\n" << programs.string() << '\n' << folder.string() << '\n' << server << '\n';
    const bool ready = orvex::testing::WaitUntil(
        [&] {
            int status = 0;
            return waitpid(server, &status, WNOHANG) != 0 || Ready(data);
        },
        {folder, data}, {server});
    if (!ready || !Ready(data)) {
        std::cerr << "the PostgreSQL server did not start:\n" << ReadFile(log);
        return 1;
    }
    std::cout << "PostgreSQL server of " << programs << " listening in " << folder << '\n';
    return 0;
}

int StopServer(const fs::path& state) {
    std::ifstream in(state);
    std::string status;
    std::string programs;
    std::string folder;
    pid_t server = 0;
    std::getline(in, status);
    std::getline(in, programs);
    std::getline(in, folder);
    in >> server;
    fs::remove(state);
    if (status != "running") return 0;
    // A fast shutdown: sessions still open are ended, and the server removes its postmaster.pid last.
    const fs::path pidFile = fs::path(folder) / "data" / "postmaster.pid";
    if (server > 0 && kill(server, SIGINT) == 0) {
        orvex::testing::WaitUntil([&] { return !fs::exists(pidFile); }, {pidFile.parent_path()}, {server});
    }
    std::error_code error;
    fs::remove_all(folder, error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: postgres_fixture start|stop <state file>\n";
        return 2;
    }
    try {
        const std::string command = argv[1];
        if (command == "start") return StartServer(argv[2]);
        if (command == "stop") return StopServer(argv[2]);
    } catch (const std::exception& failure) {
        std::cerr << "postgres_fixture: " << failure.what() << '\n';
        return 1;
    }
    std::cerr << "usage: postgres_fixture start|stop <state file>\n";
    return 2;
}
