// The Linux side of the tool relay (tool_relay_windows.cpp): listens on 127.0.0.1, writes its
// port to PORT_FILE, and for each connection runs the Debian program the request names (one of
// the AVR toolchain's, from /usr/bin) with the request's arguments, answering with its exit
// status and its output (standard output and standard error together). Ends on SIGTERM.
//
//   tool_relay_server PORT_FILE LOG
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads until end of file, so it returns once the client has shut down its sending side or, for a
// pipe, once the last write end is closed. A read error ends it too, with the bytes so far.
std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[65536];
  ssize_t count = 0;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
  return bytes;
}

/// Runs /usr/bin/TOOL with arguments; returns its status and output.
std::pair<int, std::string> Run(const std::string& tool,
                                const std::vector<std::string>& arguments) {
  int ends[2];
  if (pipe(ends) != 0) return {127, "pipe failed\n"};
  const std::string program = "/usr/bin/" + tool;
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], 1);
    dup2(ends[1], 2);
    close(ends[0]);
    close(ends[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // execv returns only when it fails; _exit then ends the child before it can run on into the
    // parent's accept loop.
    _exit(127);
  }
  // The parent's own write end would keep ReadAll from ever seeing the end of the output. Reading
  // comes before waitpid because a child with more output than the pipe holds would block and
  // never exit.
  close(ends[1]);
  const std::string output = ReadAll(ends[0]);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A program ended by a signal has no exit status and is answered with 128.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, output};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::set<std::string> tools{"avr-gcc", "avr-g++", "avr-gcc-ar", "avr-size", "avr-objcopy"};
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the system picks a free one, which getsockname then puts into address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("tool relay");
    return 1;
  }
  // Written after listen, so a client that reads the port can already connect.
  std::ofstream(argv[1]) << ntohs(address.sin_port) << "\n";
  std::ofstream log(argv[2]);
  for (;;) {
    const int connection = accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    const std::string request = ReadAll(connection);
    std::size_t at = 0;
    const auto line = [&]() {
      const std::size_t end = request.find('\n', at);
      std::string text =
          request.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? request.size() : end + 1;
      return text;
    };
    const std::string tool = line();
    const int count = std::atoi(line().c_str());
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
      // Each argument follows its length, so it may itself hold spaces or newlines: for "3", a
      // newline and "a.o", size is 3, the argument is "a.o" and at moves on by 3.
      const std::size_t size = std::strtoul(line().c_str(), nullptr, 10);
      arguments.push_back(request.substr(at, size));
      at += size;
    }
    std::pair<int, std::string> result{127, "tool relay: no such tool " + tool + "\n"};
    if (tools.count(tool) != 0) result = Run(tool, arguments);
    log << tool;
    for (const std::string& argument : arguments) log << " " << argument;
    // endl flushes each entry, since SIGTERM ends the process without running log's destructor.
    log << "\n  -> " << result.first << std::endl;
    const std::string reply = std::to_string(result.first) + "\n" + result.second;
    std::size_t sent = 0;
    while (sent < reply.size()) {
      const ssize_t written = write(connection, reply.data() + sent, reply.size() - sent);
      if (written <= 0) break;
      sent += static_cast<std::size_t>(written);
    }
    close(connection);
  }
}
