// Stands in, under Wine, for a program of the Arduino IDE's Windows avr-gcc (avr-gcc.exe,
// avr-g++.exe, avr-gcc-ar.exe, avr-size.exe, avr-objcopy.exe: this program copied under each name),
// since Debian has no Windows build of avr-gcc. It is a real Windows program that Kanbelogen
// starts with CreateProcessW; it turns its arguments' Windows paths into the Linux paths Wine
// keeps them at, has the relay (tool_relay_server.cpp, on 127.0.0.1 at the port in
// KANBELOGEN_TOOL_RELAY_PORT) run Debian's program of the same name with them, and passes on
// that program's output and exit status.
#include <winsock2.h>
// windows.h after winsock2.h, and shellapi.h after windows.h.
#include <windows.h>
//
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::wstring Widen(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
  return wide;
}

bool IsDrivePath(const std::string& text) {
  return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
         (text[2] == '\\' || text[2] == '/');
}

/// The Linux path of a Windows path, as Wine maps it.
std::string UnixPath(const std::string& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  // Through a pointer of no type first: GetProcAddress's type is not the function's.
  static const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return path;
  char* unix = convert(Widen(path).c_str());
  if (unix == nullptr) return path;
  std::string result = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

/// An argument with its Windows path, whole or after -I, -L or -o, as a Linux path.
std::string Translated(const std::string& argument) {
  for (const char* option : {"-I", "-L", "-o"}) {
    const std::string prefix = option;
    if (argument.rfind(prefix, 0) == 0 && IsDrivePath(argument.substr(prefix.size())))
      return prefix + UnixPath(argument.substr(prefix.size()));
  }
  return IsDrivePath(argument) ? UnixPath(argument) : argument;
}

bool SendAll(SOCKET socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const int count = send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::string tool = Narrow(self);
  tool = tool.substr(tool.find_last_of("\\/") + 1);
  if (tool.size() > 4 && tool.compare(tool.size() - 4, 4, ".exe") == 0)
    tool.resize(tool.size() - 4);

  std::string request = tool + "\n" + std::to_string(count - 1) + "\n";
  for (int i = 1; i < count; ++i) {
    const std::string argument = Translated(Narrow(words[i]));
    request += std::to_string(argument.size()) + "\n" + argument;
  }

  const char* port = std::getenv("KANBELOGEN_TOOL_RELAY_PORT");
  WSADATA data;
  if (port == nullptr || WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    std::fputs("tool relay: KANBELOGEN_TOOL_RELAY_PORT is not set\n", stderr);
    return 127;
  }
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      !SendAll(socket, request)) {
    std::fputs("tool relay: cannot reach the relay\n", stderr);
    return 127;
  }
  shutdown(socket, SD_SEND);
  std::string reply;
  char buffer[65536];
  int received = 0;
  while ((received = recv(socket, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, received);
  closesocket(socket);
  // "STATUS\n" and the program's output.
  const std::size_t newline = reply.find('\n');
  if (newline == std::string::npos) {
    std::fputs("tool relay: no answer\n", stderr);
    return 127;
  }
  std::fwrite(reply.data() + newline + 1, 1, reply.size() - newline - 1, stdout);
  return std::atoi(reply.substr(0, newline).c_str());
}
