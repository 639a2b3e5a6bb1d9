/*
 * Compares whole generated sketches with literal text, so a change to a comment, an indent or a
 * line ending fails here. One call uses two different ports and the other the same port twice,
 * which covers both forms of the sketch.
 */
#include "sketch/bridge_sketch.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

TEST(WriteBridgeSketch, ForwardsEachWayBetweenTwoPortsOrOnAlongOne) {
  // Two ports: both are opened at the same speed, and the computer's bytes are drained before the
  // controller's.
  EXPECT_EQ(WriteBridgeSketch("Arduino Leonardo", "Serial", "Serial1", 115200),
            "//カンベロ ブリッジ: Arduino Leonardo\r\n"
            "//コンピューターから Serial に届いたバイトをコントローラーの Serial1 "
            "へ、コントローラーからのバイトをコンピューターへ送る\r\n"
            "\r\n"
            "void setup() {\r\n"
            "  Serial.begin(115200);\r\n"
            "  Serial1.begin(115200);\r\n"
            "}\r\n"
            "\r\n"
            "void loop() {\r\n"
            "  while (Serial.available() > 0) {\r\n"
            "    Serial1.write(Serial.read());\r\n"
            "  }\r\n"
            "  while (Serial1.available() > 0) {\r\n"
            "    Serial.write(Serial1.read());\r\n"
            "  }\r\n"
            "}\r\n");
  // One port: a single begin() and a single loop, which writes each byte back out on the port it
  // came from.
  EXPECT_EQ(WriteBridgeSketch("Arduino UNO", "Serial", "Serial", 9600),
            "//カンベロ ブリッジ: Arduino UNO\r\n"
            "//コンピューターから Serial に届いたバイトを、そのまま Serial の TX "
            "ピンからコントローラーへ送る\r\n"
            "\r\n"
            "void setup() {\r\n"
            "  Serial.begin(9600);\r\n"
            "}\r\n"
            "\r\n"
            "void loop() {\r\n"
            "  while (Serial.available() > 0) {\r\n"
            "    Serial.write(Serial.read());\r\n"
            "  }\r\n"
            "}\r\n");
}

}  // namespace
}  // namespace kanbelogen
