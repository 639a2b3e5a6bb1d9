#include "sketch/sketch_writer.h"

#include <algorithm>
#include <array>

#include "conversion/channel_value_text.h"
#include "conversion/step_sending.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kCrLf = "\r\n";

/// Builds one sketch text; keeps the naming and storage choices in one place.
class SketchBuilder {
 public:
  SketchBuilder(const ConversionResult& result, ConversionMode mode, const SketchOptions& options)
      : result_(result), mode_(mode), options_(options) {}

  /// Everything at file scope: header block, title comment, tables, the flash sender.
  std::string Declarations(std::optional<std::string_view> title) const {
    std::string text;
    if (mode_ == ConversionMode::kWireless) AppendHeaderBlock(text);
    if (title) {
      text += kCrLf;
      text += "//";
      text += *title;
      text += kCrLf;
    }
    text += kCrLf;
    AppendDataTables(text);
    if (options_.flash) AppendFlashSender(text);
    return text;
  }

  /// The playback statements, each preceded by indent and followed by CR LF.
  std::string Statements(std::string_view indent) const {
    std::string text;
    for (const PlaybackStep& step : result_.playback) {
      const StepSending sending = SendingOf(step, mode_);
      for (const FrameSource& frame : sending.Frames()) AppendSend(text, indent, frame);
      const bool timer = step.kind == PlaybackStep::Kind::kTimer;
      AppendDelay(text, indent, sending.delay, timer ? " //タイマー" : "");
    }
    return text;
  }

 private:
  std::string Name(std::string_view base) const { return options_.prefix + std::string(base); }

  /// The type and storage of an array declaration.
  std::string ArrayType() const { return options_.flash ? "const byte " : "byte "; }
  std::string_view Storage() const { return options_.flash ? " PROGMEM" : ""; }

  void AppendHeaderBlock(std::string& text) const {
    text += kCrLf;
    for (const WirelessHeader& header : WirelessHeaders()) {
      if (header.name == "m0") text += "//無線用 ヘッダーコード\r\n";
      if (header.name == "DGm0") text += "//無線用 ヘッダーコード(デジタルアウト用)\r\n";
      text += ArrayType() + Name(header.name) + "[14]";
      text += Storage();
      text += "={";
      for (uint8_t value : header.bytes) text += std::to_string(value) + ",";
      text.back() = '}';
      text += ";\r\n";
    }
  }

  void AppendDataTables(std::string& text) const {
    text += "//制御用 データコード\r\n";
    text +=
        ArrayType() + Name("Datas") + "[" + std::to_string(result_.servoFrames.size()) + "][27]";
    text += Storage();
    text += " = {\r\n";
    for (const ServoFrame& frame : result_.servoFrames) {
      text += "{253,26,6,1," + std::to_string(frame.speedCode) + ",";
      for (double value : OutputValues(result_, frame)) {
        AppendChannelValueText(text, value);
        text += ',';
      }
      text += "254},\r\n";
    }
    text += "} ;\r\n//制御用 データコード(デジタルアウト用)\r\n";
    text +=
        ArrayType() + Name("DGDatas") + "[" + std::to_string(result_.digitalFrames.size()) + "][9]";
    text += Storage();
    text += " = {\r\n";
    for (const DigitalFrame& frame : result_.digitalFrames) {
      text += "{253,8,7,";
      for (int16_t state : frame.states) text += std::to_string(state) + ",";
      text += "254},\r\n";
    }
    text += "} ;";
  }

  void AppendFlashSender(std::string& text) const {
    text += "\r\n\r\n//プログラムメモリの配列を1バイトずつ送る\r\n";
    text += "void " + Name("SendFromFlash") + "(const byte* data, size_t length) {\r\n";
    text += "  for (size_t i = 0; i < length; i++) {\r\n";
    text += "    " + options_.serialPort + ".write(pgm_read_byte(data + i));\r\n";
    text += "  }\r\n";
    text += "}";
  }

  /// The statement that writes frame: Serial.write, or the flash sender, with the array, the row
  /// of a table and the frame's length.
  void AppendSend(std::string& text, std::string_view indent, FrameSource frame) const {
    std::string array;
    switch (frame.array) {
      case FrameArray::kHeader:
        array = Name(WirelessHeaders()[static_cast<std::size_t>(frame.index)].name);
        break;
      case FrameArray::kDatas:
        array = Name("Datas") + "[" + std::to_string(frame.index) + "]";
        break;
      case FrameArray::kDGDatas:
        array = Name("DGDatas") + "[" + std::to_string(frame.index) + "]";
        break;
    }
    text += indent;
    text += options_.flash ? Name("SendFromFlash") + "(" : options_.serialPort + ".write(";
    text += array + "," + std::to_string(FrameLength(frame.array)) + ");\r\n";
  }

  static void AppendDelay(std::string& text, std::string_view indent, int16_t delay,
                          std::string_view comment) {
    text += indent;
    text += "delay(" + std::to_string(delay) + ");";
    text += comment;
    text += kCrLf;
  }

  const ConversionResult& result_;
  ConversionMode mode_;
  const SketchOptions& options_;
};

std::string FullSketch(const SketchBuilder& builder, std::optional<std::string_view> title,
                       const std::string& serialPort, uint32_t baud) {
  std::string declarations = builder.Declarations(title);
  // The window's text begins with the line end of its first append; a file starts at its text.
  if (declarations.starts_with(kCrLf)) declarations.erase(0, kCrLf.size());
  std::string text = std::move(declarations);
  text += "\r\n\r\nvoid setup() {\r\n  " + serialPort + ".begin(" + std::to_string(baud) +
          ");\r\n}\r\n";
  text += "\r\nvoid loop() {\r\n";
  text += builder.Statements("  ");
  text += "}\r\n";
  return text;
}

}  // namespace

bool IsSketchIdentifier(std::string_view text) {
  if (text.empty()) return false;
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (!letter(text.front())) return false;
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

bool IsSerialPortName(std::string_view text) {
  return text == "Serial" || text == "Serial1" || text == "Serial2" || text == "Serial3";
}

std::optional<std::string_view> ScriptTitle(std::string_view script) {
  const std::string_view line0 = script.substr(0, script.find(kCrLf));
  if (!line0.starts_with(';')) return std::nullopt;
  return line0.substr(1);
}

std::string WriteSketchText(const ConversionResult& result, std::optional<std::string_view> title,
                            ConversionMode mode, const SketchOptions& options) {
  const SketchBuilder builder(result, mode, options);
  if (options.sketch) {
    return FullSketch(builder, title, options.serialPort, options.baud.value_or(9600));
  }
  return builder.Declarations(title) + "\r\n\r\n" + builder.Statements("");
}

}  // namespace kanbelogen
