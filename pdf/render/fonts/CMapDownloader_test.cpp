/*
 * Tests CMapDownloader against a small Python HTTP server run as a child process. LoopbackServer
 * writes the script into a temporary folder, starts it, learns its port through a pipe and stops
 * it in its destructor. The server logs each request path, so a test sees what was asked for as
 * well as what came back. One test sends a table of names through a single downloader, whose
 * problem list grows from case to case; the other gives hosts that must not be used.
 */
#include "pdf/render/fonts/CMapDownloader.h"

#include "pdf/render/fonts/CMapLibrary.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Vantrel::QST::CMaps {
namespace {

using Vantrel::Testing::TempDir;

// A CMap server on 127.0.0.1 (a free port it prints first): Served-H and A+B answer with a map,
// Big-H with more bytes than the test allows, Locked-H with 401, everything else with 404.
// Every request path goes to the log file named on its command line.
constexpr const char* kServer = R"py(
import http.server, sys
log = open(sys.argv[1], 'a', buffering=1)
MAP = b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 begincodespacerange <00> <FF> endcodespacerange\n1 begincidrange <41> <42> 500 endcidrange\nendcmap\n"
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        log.write(self.path + "\n")
        name = self.path.rsplit('/', 1)[-1]
        if name in ('Served-H', 'A%2BB'):
            self.reply(200, MAP)
        elif name == 'Big-H':
            self.reply(200, MAP + b' ' * 10000)
        elif name == 'Locked-H':
            self.reply(401, b'no')
        else:
            self.reply(404, b'none')
    def reply(self, status, body):
        self.send_response(status)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)py";

// Runs the server for the life of the object and ends it by its process id.
class LoopbackServer {
  public:
    explicit LoopbackServer(const TempDir& dir) : log(dir / "requests.log") {
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before the child starts.
        std::ofstream(dir / "server.py") << kServer;
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string script = (dir / "server.py").string();
        const std::string logName = log.string();
        // When fork fails, pid is -1 and the read below meets the end of the pipe at once, which
        // leaves the port empty.
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execlp("python3", "python3", script.c_str(), logName.c_str(), nullptr);
            // Reached only when python3 cannot be started; _exit skips the exit handlers and
            // buffered output inherited from the test process.
            _exit(127);
        }
        // The parent must drop its write end, or a child that dies before printing would leave the
        // read below waiting for ever.
        close(fds[1]);
        std::string text;
        char c = 0;
        // The port is printed after the server has bound its socket, so a connection made once
        // this line is read finds it listening.
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            text += c;
        }
        close(fds[0]);
        port = text;
    }
    ~LoopbackServer() {
        // After a failed start pid is -1, and kill(-1) would signal every process this user may
        // signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Reads the log afresh on each call. The server writes a path before it answers, so a finished
    // Fetch is already in it.
    [[nodiscard]] std::vector<std::string> Requests() const {
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    pid_t pid = -1;
    std::string port;
    std::filesystem::path log;
};

TEST(CMapDownloaderTest, DownloadsFromALoopbackServer) {
    if (!Testing::PeerAvailable("python3")) {
        GTEST_SKIP() << "python3 is absent";
    }
    const TempDir dir;
    const LoopbackServer server(dir);
    ASSERT_FALSE(server.port.empty());
    const std::filesystem::path folder = dir / "user" / "CMaps";
    // The limit of 4096 bytes lies between the short map and Big-H, which pads that map with 10000
    // blanks.
    CMapDownloader downloader({"127.0.0.1:" + server.port, true}, folder, 4096);
    struct Case {
        const char* name;
        const char* cmap;
        bool written;
        const char* problem; // the start of the reason, "" when written
    };
    // A null problem means that the problem list is not checked for that case.
    const Case cases[] = {
        {"Found", "Served-H", true, ""},
        {"PercentEncoded", "A+B", true, ""},
        {"NotFound", "Gone-H", false, "File download error: File not found"},
        {"Refused", "Locked-H", false, "File download error: Access denied"},
        {"Oversized", "Big-H", false, "Internet connection error"},
        {"ParentFolderNeverAsked", "../Served-H", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = downloader.Problems().size();
        const auto file = downloader.Fetch(c.cmap);
        EXPECT_EQ(file.has_value(), c.written);
        // For "../Served-H" this path lies beside the folder, so the check also covers a file
        // written outside it.
        EXPECT_EQ(std::filesystem::exists(folder / c.cmap), c.written);
        if (c.problem != nullptr && !c.written) {
            ASSERT_EQ(downloader.Problems().size(), before + 1);
            // rfind from position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(downloader.Problems().back().rfind(c.problem, 0), 0u)
                << downloader.Problems().back();
        }
    }
    // Six cases give five requests, in table order: "../Served-H" never reaches the server, and
    // '+' travels as %2B.
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"/download/CMaps/Served-H", "/download/CMaps/A%2BB",
                                        "/download/CMaps/Gone-H", "/download/CMaps/Locked-H",
                                        "/download/CMaps/Big-H"}));
    // Only the renamed files stay in the folder: no temporary file is left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u);

    // The library asks the downloader for a name no folder holds, and finds it in the user's
    // folder next time without asking.
    const S_PDF_Limits limits;
    // Served-H is already in the folder from the first downloader, so the library finds it there;
    // the request count staying at five shows that this second downloader was not used.
    CMapDownloader second({"127.0.0.1:" + server.port, true}, folder, 4096);
    CMapLibrary library(CMapFolders(dir / "none", folder), limits, &second);
    const auto map = library.LoadEncoding("Served-H");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(server.Requests().size(), 5u);
}

TEST(CMapDownloaderTest, NothingIsFetchedWithoutAPlainHost) {
    const TempDir dir;
    // In turn: no host, a host with a path and query, one with user information, and a port with a
    // letter in it. Each gives no file and no problem line, so a refused host is not reported as a
    // failed download.
    for (const char* host : {"", "example.org/evil?", "user@host", "host:99999x"}) {
        SCOPED_TRACE(host);
        CMapDownloader downloader({host, true}, dir / "CMaps", 4096);
        EXPECT_EQ(downloader.Fetch("Served-H"), std::nullopt);
        EXPECT_TRUE(downloader.Problems().empty());
    }
    EXPECT_TRUE(CMapDownloader::IsPlainHost("cmaps.example.org:8443"));
}

} // namespace
} // namespace Vantrel::QST::CMaps
