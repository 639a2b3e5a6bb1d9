// Prints each argument it was given on a line of its own (UTF-8), "stdin N" with the number of
// bytes standard input held, and "error" on standard error; exits with the number of arguments,
// after 30 s of silence when the last argument is "--then-wait".
#include <windows.h>
// shellapi.h needs windows.h first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, words[i], -1, word.data(), size, nullptr, nullptr);
    std::printf("[%s]\n", word.c_str());
  }
  std::size_t input = 0;
  while (std::fgetc(stdin) != EOF) ++input;
  std::printf("stdin %zu\n", input);
  std::fflush(stdout);
  std::fputs("error\n", stderr);
  std::fflush(stderr);
  if (count > 1 && std::wcscmp(words[count - 1], L"--then-wait") == 0) Sleep(30000);
  return count - 1;
}
