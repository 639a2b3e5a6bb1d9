/*
 * Writes the text of an Arduino sketch that holds a whole library of motions and a way to choose
 * among them. The text opens with a comment listing the motions and explaining the choice, then
 * come each motion's arrays and play function, and last the chooser with setup() and loop(). The
 * parts fit together through shared names: MotionPrefix and PlayFunction give the same spelling
 * where a function is defined and where it is called. Numbers shown to the user count from 1,
 * while the indexes in a LibraryChoice count from 0. Those indexes are used unchecked and must lie
 * within motions, and options.baud must hold a value.
 */
#include "sketch/library_sketch.h"

#include <algorithm>

#include "sketch/sketch_writer.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kCrLf = "\r\n";
/// What a press of a button must last, in milliseconds, before it counts.
constexpr int kDebounceMs = 20;

/// A file name as a comment may hold it: a control character would end the comment's line (or,
/// after a backslash, join the next one to it), so each shows as "?".
std::string CommentText(std::string_view text) {
  // Bytes of 0x80 and above are kept, so a Japanese file name stays readable. Without the cast
  // below, a signed char would make them negative and turn each into "?".
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// Keeps the arrays and functions of different motions apart: "walk" gives "walk_". The sketch's
// own prefix is not included; PlayFunction adds it.
std::string MotionPrefix(const LibraryMotion& motion) {
  return motion.name + "_";
}

/// "walk_Play", with the sketch's own prefix before it.
std::string PlayFunction(const LibraryMotion& motion, const SketchOptions& options) {
  return options.prefix + MotionPrefix(motion) + "Play";
}

void AppendLine(std::string& text, std::string_view line) {
  text.append(line).append(kCrLf);
}

void AppendHeading(std::string& text, std::span<const LibraryMotion> motions, ConversionMode mode) {
  AppendLine(text, "// Kanbelogen のモーションライブラリ: " + std::to_string(motions.size()) +
                       " つのモーション (" + (mode == ConversionMode::kWireless ? "無線" : "有線") +
                       "モード)");
  // These numbers are the ones PlayCommand accepts and ListMotions prints in the written sketch,
  // so the three must count alike.
  for (std::size_t at = 0; at < motions.size(); ++at) {
    AppendLine(text, "//   " + std::to_string(at + 1) + " " + motions[at].name + " (" +
                         CommentText(motions[at].fileName) + ")");
  }
}

void AppendSerialDescription(std::string& text, const SketchOptions& options,
                             const LibraryChoice& choice) {
  const std::string& port = choice.commandPort;
  const std::string baud = std::to_string(*options.baud);
  AppendLine(text, "// 選び方: " + port + " (" + baud +
                       " bps) に番号か名前を一行で送ると、そのモーションを一度再生します");
  AppendLine(text, "// (大文字と小文字は区別しません。行は CR か LF で終わります)。再生の始めに");
  AppendLine(text, "// モーション名を、終わりに done を返します。list にはモーションの一覧を、");
  AppendLine(text, "// ほかの行には unknown を返します。");
  // When commands and frames share a port, the reader is told why the replies do not disturb the
  // frames and which wire to leave off; otherwise only where the frames go.
  if (port == options.serialPort) {
    AppendLine(text,
               "// " + port + " はロボットのコントローラーにフレームを送るポートでもあります。");
    AppendLine(text,
               "// 返事は ASCII の文字だけで、フレームの始まりの 253 も終わりの 254 も含まず、");
    AppendLine(text, "// モーションの前と後にだけ送られます。コントローラーの TX は " + port +
                         " の RX ピンに");
    AppendLine(text, "// つながないでください (パソコンからの行が届かなくなります)。");
  } else {
    AppendLine(text,
               "// フレームは " + options.serialPort + " からロボットのコントローラーへ送ります。");
  }
}

void AppendChoiceDescription(std::string& text, std::span<const LibraryMotion> motions,
                             const SketchOptions& options, const LibraryChoice& choice) {
  switch (choice.method) {
    case LibraryChoice::Method::kSerial:
      AppendSerialDescription(text, options, choice);
      return;
    case LibraryChoice::Method::kPins:
      AppendLine(text,
                 "// 選び方: ピンと GND の間のボタンを押すと、そのモーションを一度再生します");
      AppendLine(
          text, "// (内部プルアップ、" + std::to_string(kDebounceMs) + " ms のチャタリング除去)。");
      // Lists buttons, not motions: a motion on two pins appears twice, and one without a button
      // not at all.
      for (const PinButton& button : choice.buttons) {
        AppendLine(text,
                   "//   ピン " + std::to_string(button.pin) + ": " + motions[button.motion].name);
      }
      return;
    case LibraryChoice::Method::kSequence: {
      std::string order;
      for (std::size_t motion : choice.sequence) {
        order += (order.empty() ? "" : ", ") + motions[motion].name;
      }
      AppendLine(text, choice.once
                           ? "// 選び方: 次の順に一度だけ再生します: " + order
                           : "// 選び方: 次の順に再生し、終わると初めから繰り返します: " + order);
      return;
    }
  }
}

/// One motion's arrays, as its own sketch declares them, and its play function.
void AppendMotion(std::string& text, std::size_t number, const LibraryMotion& motion,
                  ConversionMode mode, const SketchOptions& options) {
  // Starts with the line ends that close the piece before it, and the function's last brace is
  // left without one for the next piece to supply.
  text.append("\r\n\r\n// ---- ")
      .append(std::to_string(number))
      .append(" ")
      .append(motion.name)
      .append(" (")
      .append(CommentText(motion.fileName))
      .append(") ----");
  // Goes to both the declarations and the playback statements, so that the function reads the
  // arrays declared just above it.
  const std::string prefix = MotionPrefix(motion);
  AppendMotionDeclarations(text, motion.result, mode, options, prefix);
  text.append("\r\n\r\nvoid ").append(PlayFunction(motion, options)).append("() {\r\n");
  AppendPlaybackStatements(text, motion.result, mode, options, "  ", prefix);
  text.append("}");
}

/// setup()'s opening of the robot's port, and of the chooser's when it is another.
void AppendBegins(std::string& text, const SketchOptions& options, const std::string& other) {
  const std::string baud = std::to_string(*options.baud);
  AppendLine(text, "  " + options.serialPort + ".begin(" + baud + ");");
  // The pin and sequence choosers pass an empty name, and a command port equal to the robot's port
  // is not opened a second time. A separate command port runs at the same baud.
  if (!other.empty() && other != options.serialPort)
    AppendLine(text, "  " + other + ".begin(" + baud + ");");
}

// Writes a line reader for the command port: loop() gathers characters, TakeCommand() tidies and
// judges the line, and PlayCommand() finds the motion and plays it. At least one motion is needed,
// since the final else of PlayCommand() has to follow an if.
void AppendSerialChooser(std::string& text, std::span<const LibraryMotion> motions,
                         const SketchOptions& options, const LibraryChoice& choice) {
  const std::string& port = choice.commandPort;
  // The buffer must hold the longest thing worth typing: the highest number, any motion name or
  // "list". For bow, walk and motion_3 that is 8 characters, so the array gets 9 with the
  // terminator.
  std::size_t longest = std::to_string(motions.size()).size();
  for (const LibraryMotion& motion : motions) longest = std::max(longest, motion.name.size());
  longest = std::max<std::size_t>(longest, 4);  // "list"
  AppendLine(text, "// 受け取った行: いちばん長い名前の " + std::to_string(longest) + " 文字まで");
  AppendLine(text, "char command[" + std::to_string(longest + 1) + "];");
  AppendLine(text, "byte commandLength = 0;");
  AppendLine(text, "bool commandTooLong = false;");
  text.append(kCrLf);
  AppendLine(text,
             "// 番号か名前が text のモーションを、名前と done を返しながら再生する。ないときは "
             "false。");
  AppendLine(text, "bool PlayCommand(const char* text) {");
  for (std::size_t at = 0; at < motions.size(); ++at) {
    const LibraryMotion& motion = motions[at];
    // Numbers are compared exactly, so "02" matches nothing, and names without letter case, as
    // FindLibraryMotion does. PSTR and F keep these texts in program memory instead of RAM.
    AppendLine(text, std::string(at == 0 ? "  if" : "  } else if") + " (strcmp_P(text, PSTR(\"" +
                         std::to_string(at + 1) + "\")) == 0 || strcasecmp_P(text, PSTR(\"" +
                         motion.name + "\")) == 0) {");
    // The name goes out before the playing and "done" after it, which keeps replies from falling
    // between the frames when both use one port.
    AppendLine(text, "    " + port + ".println(F(\"" + motion.name + "\"));");
    AppendLine(text, "    " + PlayFunction(motion, options) + "();");
  }
  AppendLine(text, "  } else {");
  AppendLine(text, "    return false;");
  AppendLine(text, "  }");
  AppendLine(text, "  " + port + ".println(F(\"done\"));");
  AppendLine(text, "  return true;");
  AppendLine(text, "}");
  text.append(kCrLf);
  AppendLine(text, "void ListMotions() {");
  for (std::size_t at = 0; at < motions.size(); ++at) {
    AppendLine(text, "  " + port + ".println(F(\"" + std::to_string(at + 1) + " " +
                         motions[at].name + "\"));");
  }
  AppendLine(text, "}");
  text.append(kCrLf);
  AppendLine(text, "void TakeCommand() {");
  // Blanks at the end of a line are stored while there is room, so they are cut off here before
  // the comparison.
  AppendLine(text, "  while (commandLength > 0 && (command[commandLength - 1] == ' ' ||");
  AppendLine(text, "                               command[commandLength - 1] == '\\t')) {");
  AppendLine(text, "    commandLength--;");
  AppendLine(text, "  }");
  // Fits even after a full line, because loop() stores at most one character less than the array
  // holds.
  AppendLine(text, "  command[commandLength] = '\\0';");
  // Tested first: the buffer then holds only the beginning of the line, which might by itself
  // match a motion.
  AppendLine(text, "  if (commandTooLong) {");
  AppendLine(text, "    " + port + ".println(F(\"unknown\"));");
  AppendLine(text, "  } else if (strcasecmp_P(command, PSTR(\"list\")) == 0) {");
  AppendLine(text, "    ListMotions();");
  AppendLine(text, "  } else if (!PlayCommand(command)) {");
  AppendLine(text, "    " + port + ".println(F(\"unknown\"));");
  AppendLine(text, "  }");
  // The line is cleared only after it has been compared and played; loop() then starts the next
  // one from an empty buffer.
  AppendLine(text, "  commandLength = 0;");
  AppendLine(text, "  commandTooLong = false;");
  AppendLine(text, "}");
  text.append(kCrLf);
  AppendLine(text, "void setup() {");
  AppendBegins(text, options, port);
  AppendLine(text, "}");
  text.append(kCrLf);
  AppendLine(text, "void loop() {");
  AppendLine(text, "  while (" + port + ".available() > 0) {");
  AppendLine(text, "    const char c = " + port + ".read();");
  AppendLine(text, "    if (c == '\\r' || c == '\\n') {");
  // An empty line is passed over without a reply. So CR LF runs a command once: the CR takes it,
  // and the LF finds the length already 0.
  AppendLine(text, "      if (commandLength > 0) TakeCommand();");
  AppendLine(text, "    } else if (commandLength == 0 && (c == ' ' || c == '\\t')) {");
  AppendLine(text, "      // 行の初めの空白は読み飛ばす");
  AppendLine(text, "    } else if (commandLength < sizeof command - 1) {");
  AppendLine(text, "      command[commandLength++] = c;");
  // Once the buffer is full, blanks are dropped but anything else marks the line as too long. With
  // room for 8, "motion_3 " still plays and "motion_3x" is answered with unknown.
  AppendLine(text, "    } else if (c != ' ' && c != '\\t') {");
  AppendLine(text, "      // 行の終わりの空白は数えない");
  AppendLine(text, "      commandTooLong = true;");
  AppendLine(text, "    }");
  AppendLine(text, "  }");
  AppendLine(text, "}");
}

// Writes a debounced button reader. The three arrays in the sketch run parallel to buttonPins, and
// the place in them, not the pin number, is what PlayButton() receives.
void AppendPinChooser(std::string& text, std::span<const LibraryMotion> motions,
                      const SketchOptions& options, const LibraryChoice& choice) {
  const std::string count = std::to_string(choice.buttons.size());
  std::string pins;
  // A few boards' variants do not say how many pins they have; the others stop the build.
  AppendLine(text, "#ifdef NUM_DIGITAL_PINS");
  // Also gathers the pin list for the array written after the #endif, so that list is complete
  // whether or not the board defines NUM_DIGITAL_PINS.
  for (const PinButton& button : choice.buttons) {
    AppendLine(text, "static_assert(" + std::to_string(button.pin) +
                         " < NUM_DIGITAL_PINS, \"ピン " + std::to_string(button.pin) +
                         " はこのボードにありません\");");
    pins += (pins.empty() ? "" : ", ") + std::to_string(button.pin);
  }
  AppendLine(text, "#endif");
  AppendLine(text, "const byte kButtonCount = " + count + ";");
  AppendLine(text, "const byte buttonPins[kButtonCount] = {" + pins + "};");
  AppendLine(text, "// 読んだ値と、" + std::to_string(kDebounceMs) +
                       " ms 続いて確かになった値 (押されていると LOW)");
  AppendLine(text, "byte buttonReadings[kButtonCount];");
  AppendLine(text, "byte buttonStates[kButtonCount];");
  AppendLine(text, "unsigned long buttonChangedAt[kButtonCount];");
  text.append(kCrLf);
  AppendLine(text, "void PlayButton(byte button) {");
  AppendLine(text, "  switch (button) {");
  for (std::size_t at = 0; at < choice.buttons.size(); ++at) {
    // The case is the button's place in buttonPins: with 2=bow,3=walk, case 0 plays bow and case 1
    // walk. Two buttons for one motion give two cases calling the same function.
    AppendLine(text, "    case " + std::to_string(at) + ":");
    AppendLine(text, "      " + PlayFunction(motions[choice.buttons[at].motion], options) + "();");
    AppendLine(text, "      break;");
  }
  AppendLine(text, "  }");
  AppendLine(text, "}");
  text.append(kCrLf);
  AppendLine(text, "void setup() {");
  AppendBegins(text, options, {});
  AppendLine(text, "  for (byte i = 0; i < kButtonCount; i++) {");
  AppendLine(text, "    pinMode(buttonPins[i], INPUT_PULLUP);");
  // With the pull-up a released button reads HIGH. Left at their initial 0, which is LOW, the
  // states would already count as pressed, and a button held down since power-up would not play.
  AppendLine(text, "    buttonReadings[i] = HIGH;");
  AppendLine(text, "    buttonStates[i] = HIGH;");
  AppendLine(text, "  }");
  AppendLine(text, "}");
  text.append(kCrLf);
  AppendLine(text, "void loop() {");
  AppendLine(text, "  for (byte i = 0; i < kButtonCount; i++) {");
  AppendLine(text, "    const byte reading = digitalRead(buttonPins[i]);");
  // Each change restarts the wait. LOW at 1000 ms, HIGH at 1005 and LOW again at 1008 counts as a
  // press from 1028 at the earliest.
  AppendLine(text, "    if (reading != buttonReadings[i]) {");
  AppendLine(text, "      buttonReadings[i] = reading;");
  AppendLine(text, "      buttonChangedAt[i] = millis();");
  // The unsigned subtraction stays right when millis() wraps round to 0.
  AppendLine(text,
             "    } else if (reading != buttonStates[i] && millis() - buttonChangedAt[i] >= " +
                 std::to_string(kDebounceMs) + ") {");
  // Records releases as well as presses, but only a press plays. A button held down keeps matching
  // its state, so it plays once until it is let go and pressed again.
  AppendLine(text, "      buttonStates[i] = reading;");
  AppendLine(text, "      if (reading == LOW) PlayButton(i);");
  AppendLine(text, "    }");
  AppendLine(text, "  }");
  AppendLine(text, "}");
}

void AppendSequence(std::string& text, std::span<const LibraryMotion> motions,
                    const SketchOptions& options, const LibraryChoice& choice) {
  // One call per place in the order, repeats included: {0, 1, 1} gives one call for the first
  // motion and two for the second.
  std::string plays;
  for (std::size_t motion : choice.sequence) {
    plays += "  " + PlayFunction(motions[motion], options) + "();\r\n";
  }
  AppendLine(text, "void setup() {");
  AppendBegins(text, options, {});
  // The calls go into setup() to play once or into loop() to repeat, and the other function is
  // still written because an Arduino sketch needs both. In setup() they must follow the opening of
  // the port they send through.
  if (choice.once) text.append(plays);
  AppendLine(text, "}");
  text.append(kCrLf);
  AppendLine(text, "void loop() {");
  if (!choice.once) text.append(plays);
  AppendLine(text, "}");
}

}  // namespace

std::string WriteLibrarySketch(std::span<const LibraryMotion> motions, ConversionMode mode,
                               const SketchOptions& options, const LibraryChoice& choice) {
  std::string text;
  AppendHeading(text, motions, mode);
  AppendChoiceDescription(text, motions, options, choice);
  // Every piece after the comment begins with the line ends that stand before it.
  text.resize(text.size() - kCrLf.size());
  // Written once for the whole library, ahead of the motions, not once with each.
  if (options.flash) AppendFlashSender(text, options);
  for (std::size_t at = 0; at < motions.size(); ++at) {
    AppendMotion(text, at + 1, motions[at], mode, options);
  }
  // The first line end closes the last motion's brace. The chooser comes after the motions, so the
  // play functions it calls are already defined above it.
  text.append("\r\n\r\n// ---- 選ぶ ----\r\n");
  switch (choice.method) {
    case LibraryChoice::Method::kSerial:
      AppendSerialChooser(text, motions, options, choice);
      break;
    case LibraryChoice::Method::kPins:
      AppendPinChooser(text, motions, options, choice);
      break;
    case LibraryChoice::Method::kSequence:
      AppendSequence(text, motions, options, choice);
      break;
  }
  return text;
}

}  // namespace kanbelogen
