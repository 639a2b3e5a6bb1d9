/*
 * Builds the text of an Arduino sketch that passes bytes between two serial ports, or along a
 * single one. Whether the two port names are equal decides the comment, the number of begin()
 * calls and whether a return loop is written.
 */
#include "sketch/bridge_sketch.h"

namespace kanbelogen {

std::string WriteBridgeSketch(std::string_view boardName, std::string_view computerPort,
                              std::string_view controllerPort, uint32_t baud) {
  const std::string computer(computerPort);
  const std::string controller(controllerPort);
  const std::string speed = std::to_string(baud);
  // With one port, a return loop would only read the same incoming bytes again, so it is left out
  // along with the second begin().
  const bool shared = computer == controller;
  std::string text = "//カンベロ ブリッジ: " + std::string(boardName) + "\r\n";
  if (shared) {
    text += "//コンピューターから " + computer + " に届いたバイトを、そのまま " + computer +
            " の TX ピンからコントローラーへ送る\r\n";
  } else {
    text += "//コンピューターから " + computer + " に届いたバイトをコントローラーの " + controller +
            " へ、コントローラーからのバイトをコンピューターへ送る\r\n";
  }
  text += "\r\nvoid setup() {\r\n  " + computer + ".begin(" + speed + ");\r\n";
  if (!shared) text += "  " + controller + ".begin(" + speed + ");\r\n";
  text += "}\r\n\r\nvoid loop() {\r\n";
  // The generated loop tests available() first, since read() gives -1 on an empty port.
  text += "  while (" + computer + ".available() > 0) {\r\n";
  text += "    " + controller + ".write(" + computer + ".read());\r\n  }\r\n";
  if (!shared) {
    text += "  while (" + controller + ".available() > 0) {\r\n";
    text += "    " + computer + ".write(" + controller + ".read());\r\n  }\r\n";
  }
  text += "}\r\n";
  return text;
}

}  // namespace kanbelogen
