// A test server on 127.0.0.1 run from a test: one of the scripts in tests/servers/, started with
// Debian's python3 and stopped (killed and reaped) when the object goes. The script prints
// "PORT n" once it listens; a server that does not within 20 seconds fails the test at once. The
// server also ends by itself when the test process is gone (its standard input closes).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

class TTestServer {
public:
    // script: a file name in tests/servers/; arguments follow it on the command line.
    TTestServer(const std::string& script, const std::vector<std::string>& arguments) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> argv = {"/usr/bin/python3", std::string(KWIXEL_SOURCE_DIR) + "/tests/servers/" + script};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        output = out[0];
        std::string line;
        pollfd p{output, POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
            char c[64];
            ssize_t n = ::read(output, c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<std::size_t>(n));
        }
        if (line.rfind("PORT ", 0) != 0) {
            Stop();
            throw std::runtime_error("test server " + script + " did not start: " + line);
        }
        port = std::stoi(line.substr(5));
    }
    ~TTestServer() { Stop(); }
    TTestServer(const TTestServer&) = delete;
    TTestServer& operator=(const TTestServer&) = delete;

    int Port() const { return port; }
    // "scheme://127.0.0.1:port" + path.
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    void Stop() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        if (input >= 0) ::close(input);
        if (output >= 0) ::close(output);
        input = output = -1;
    }

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int port = 0;
};
