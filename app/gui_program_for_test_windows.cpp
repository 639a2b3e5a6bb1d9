// A GUI-subsystem program that process_start_windows_test starts in its place, as kanbelogen
// starts the window program: it attaches to its starter's console as the window program does,
// prints its folder and its arguments on standard output and a line on standard error, and ends
// with the status that its first argument names.

#include <cstdlib>
#include <string>
#include <vector>

#include "app/console_attachment.h"
#include "app/program_arguments.h"
#include "cli/standard_streams.h"
#include "robot/application_folder.h"

int main(int argc, char** argv) {
  kanbelogen::AttachToStartersConsole();
  kanbelogen::GuardStandardStreams();
  const std::vector<std::string> arguments = kanbelogen::ProgramArguments(argc, argv);
  std::string text = "フォルダ: " + kanbelogen::ApplicationFolder() + "\r\n引数:";
  for (const std::string& argument : arguments) text += " [" + argument + "]";
  text += "\r\n";
  kanbelogen::WriteStandardStream(kanbelogen::OutputStream::kStandardOutput, text);
  kanbelogen::WriteStandardStream(kanbelogen::OutputStream::kStandardError, "標準エラー\r\n");
  return arguments.empty() ? 0 : std::atoi(arguments[0].c_str());
}
