#pragma once
// An HTTPS server on 127.0.0.1 whose certificate nobody signed: the system's
// own openssl command makes a key and a certificate for 127.0.0.1 in the
// test's folder and serves with them on a port of its choosing. It is ended
// when the object goes, and ends itself after a minute in any case.

#include "platform/system/process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lw::test {

class SelfSignedServer {
public:
    explicit SelfSignedServer(const std::filesystem::path& folder)
    {
        const std::string key = (folder / "self-signed-key.pem").string();
        const std::string certificate = (folder / "self-signed-cert.pem").string();
        if (lw::system::RunProcess({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                    "ec_paramgen_curve:P-256", "-nodes", "-keyout", key, "-out", certificate,
                                    "-subj", "/CN=127.0.0.1", "-days", "1", "-addext",
                                    "subjectAltName=IP:127.0.0.1"})
                .exitCode != 0) {
            why_ = "the openssl command could not make a certificate";
            return;
        }
        Start({"timeout", "60", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", certificate, "-key",
               key, "-www"});
    }
    ~SelfSignedServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    SelfSignedServer(const SelfSignedServer&) = delete;
    SelfSignedServer& operator=(const SelfSignedServer&) = delete;

    // Whether it serves; else why not, for a test's skip line.
    bool Running() const { return port_ > 0; }
    const std::string& Why() const { return why_; }
    std::string Url(const std::string& path) const
    {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    static std::vector<char*> Arguments(std::vector<std::string>& words)
    {
        std::vector<char*> arguments;
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        return arguments;
    }

    // Starts the server and reads the port from its "ACCEPT 127.0.0.1:<port>" line.
    void Start(std::vector<std::string> words)
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            why_ = "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> arguments = Arguments(words);
        const int spawned = posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        output_ = pipe[0];
        if (spawned != 0) {
            pid_ = -1;
            why_ = "the openssl command could not start a server";
            return;
        }
        const std::string mark = "ACCEPT 127.0.0.1:";
        std::string text;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            pollfd readable{output_, POLLIN, 0};
            if (::poll(&readable, 1, 200) <= 0) {
                continue;
            }
            char buffer[256];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
            const auto at = text.find(mark);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                port_ = std::atoi(text.c_str() + at + mark.size());
                return;
            }
        }
        why_ = "the openssl server named no port";
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::string why_;
};

} // namespace lw::test
