#include "sketch/sketch_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "conversion/channel_value_text.h"
#include "conversion/step_sending.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kCrLf = "\r\n";

/// Appends number in plain decimal, character by character: the numbers are a few digits long.
void AppendNumber(std::string& text, int64_t number) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  for (const char* at = digits; at != end; ++at) text.push_back(*at);
}

/// How the options name and store the arrays; keeps those choices in one place. A motion's
/// arrays are named options.prefix, motionPrefix and their own name; the flash sender, which the
/// motions of a sketch share, options.prefix and its own.
class SketchNames {
 public:
  explicit SketchNames(const SketchOptions& options, std::string_view motionPrefix = {})
      : options_(options), motionPrefix_(motionPrefix) {}

  void AppendName(std::string& text, std::string_view base) const {
    text.append(options_.prefix).append(motionPrefix_).append(base);
  }

  void AppendSenderName(std::string& text) const {
    text.append(options_.prefix).append("SendFromFlash");
  }

  /// "byte NAME", or "const byte NAME" for an array in program memory.
  void AppendArrayStart(std::string& text, std::string_view base) const {
    text.append(options_.flash ? "const byte " : "byte ");
    AppendName(text, base);
  }

  std::string_view Storage() const { return options_.flash ? " PROGMEM" : ""; }

  /// The start of the statement that sends a frame: "Serial.write(", or the flash sender's call.
  void AppendSendStart(std::string& text) const {
    if (options_.flash) {
      AppendSenderName(text);
      text.push_back('(');
    } else {
      text.append(options_.serialPort).append(".write(");
    }
  }

 private:
  const SketchOptions& options_;
  std::string_view motionPrefix_;
};

void AppendHeaderBlock(std::string& text, const SketchNames& names) {
  text.append(kCrLf);
  for (const WirelessHeader& header : WirelessHeaders()) {
    if (header.name == "m0") text.append("//無線用 ヘッダーコード\r\n");
    if (header.name == "DGm0") text.append("//無線用 ヘッダーコード(デジタルアウト用)\r\n");
    names.AppendArrayStart(text, header.name);
    text.append("[14]").append(names.Storage()).append("={");
    for (uint8_t value : header.bytes) {
      AppendNumber(text, value);
      text.push_back(',');
    }
    text.back() = '}';
    text.append(";\r\n");
  }
}

void AppendTitleComment(std::string& text, const ConversionResult& result) {
  if (result.title) text.append("\r\n//").append(*result.title).append(kCrLf);
}

char* Copy(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

/// Appends the row of Datas that frame gives: 253, 26, 6, 1, the speed code, the 20 output values
/// and 254. The row's text is made in one piece, then appended.
void AppendServoRow(std::string& text, const ConversionResult& result, const ServoFrame& frame) {
  constexpr std::string_view kStart = "{253,26,6,1,";
  constexpr std::string_view kEnd = "254},\r\n";
  constexpr std::size_t kLongestCode = 6;  // "-32768"
  constexpr std::size_t kLongestRow = kStart.size() + kLongestCode + 1 +
                                      kChannelCount * (kLongestChannelValueText + 1) + kEnd.size();
  char row[kLongestRow];
  char* at = Copy(kStart, row);
  at = std::to_chars(at, at + kLongestCode, frame.speedCode).ptr;
  *at++ = ',';
  for (std::size_t channel = 0; channel < frame.channelValues.size(); ++channel) {
    // The text of an output value is that of the number it spells (OutputValues).
    at = WriteChannelValueText(
        ChannelOutputValue(frame.channelValues[channel], result.invertedChannels[channel]), at);
    *at++ = ',';
  }
  at = Copy(kEnd, at);
  text.append(row, at);
}

void AppendDataTables(std::string& text, const ConversionResult& result, const SketchNames& names) {
  text.append("//制御用 データコード\r\n");
  names.AppendArrayStart(text, "Datas");
  text.push_back('[');
  AppendNumber(text, static_cast<int64_t>(result.servoFrames.size()));
  text.append("][27]").append(names.Storage()).append(" = {\r\n");
  for (const ServoFrame& frame : result.servoFrames) AppendServoRow(text, result, frame);
  text.append("} ;\r\n//制御用 データコード(デジタルアウト用)\r\n");
  names.AppendArrayStart(text, "DGDatas");
  text.push_back('[');
  AppendNumber(text, static_cast<int64_t>(result.digitalFrames.size()));
  text.append("][9]").append(names.Storage()).append(" = {\r\n");
  for (const DigitalFrame& frame : result.digitalFrames) {
    text.append("{253,8,7,");
    for (int16_t state : frame.states) {
      AppendNumber(text, state);
      text.push_back(',');
    }
    text.append("254},\r\n");
  }
  text.append("} ;");
}

/// Writes the playback statements. Each statement's fixed parts (its indent, its sending call,
/// its array's name, its frame's length) are made once, so that a statement is a few appends.
class StatementWriter {
 public:
  StatementWriter(std::string_view indent, const SketchNames& names) {
    for (const WirelessHeader& header : WirelessHeaders()) {
      std::string& send = headerSends_.emplace_back(indent);
      names.AppendSendStart(send);
      names.AppendName(send, header.name);
      AppendLengthAndEnd(send, FrameArray::kHeader);
    }
    for (FrameArray table : {FrameArray::kDatas, FrameArray::kDGDatas}) {
      const bool servo = table == FrameArray::kDatas;
      std::string& start = servo ? datasStart_ : dgDatasStart_;
      start.append(indent);
      names.AppendSendStart(start);
      names.AppendName(start, servo ? "Datas[" : "DGDatas[");
      std::string& end = servo ? datasEnd_ : dgDatasEnd_;
      end.push_back(']');
      AppendLengthAndEnd(end, table);
    }
    delayStart_.append(indent).append("delay(");
  }

  void Send(std::string& text, FrameSource frame) const {
    switch (frame.array) {
      case FrameArray::kHeader:
        text.append(headerSends_[static_cast<std::size_t>(frame.index)]);
        return;
      case FrameArray::kDatas:
      case FrameArray::kDGDatas: {
        const bool servo = frame.array == FrameArray::kDatas;
        text.append(servo ? datasStart_ : dgDatasStart_);
        AppendNumber(text, frame.index);
        text.append(servo ? datasEnd_ : dgDatasEnd_);
        return;
      }
    }
  }

  void Delay(std::string& text, int16_t delay, bool timer) const {
    text.append(delayStart_);
    AppendNumber(text, delay);
    text.append(timer ? "); //タイマー\r\n" : ");\r\n");
  }

 private:
  /// ",LENGTH);" and CR LF, LENGTH the bytes one write of a frame of the array sends.
  static void AppendLengthAndEnd(std::string& text, FrameArray array) {
    text.push_back(',');
    AppendNumber(text, static_cast<int64_t>(FrameLength(array)));
    text.append(");\r\n");
  }

  std::vector<std::string> headerSends_;
  std::string datasStart_;
  std::string datasEnd_;
  std::string dgDatasStart_;
  std::string dgDatasEnd_;
  std::string delayStart_;
};

/// Room for the text of result: rows of short values, the longest statements.
std::size_t ExpectedSize(const ConversionResult& result) {
  constexpr std::size_t kServoRow = 26 + kChannelCount * 5;
  constexpr std::size_t kDigitalRow = 24;
  constexpr std::size_t kStep = 72;
  return 1024 + result.servoFrames.size() * kServoRow + result.digitalFrames.size() * kDigitalRow +
         result.playback.size() * kStep;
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

void AppendFlashSender(std::string& text, const SketchOptions& options) {
  text.append("\r\n\r\n//プログラムメモリの配列を1バイトずつ送る\r\nvoid ");
  SketchNames(options).AppendSenderName(text);
  text.append("(const byte* data, size_t length) {\r\n");
  text.append("  for (size_t i = 0; i < length; i++) {\r\n");
  text.append("    ").append(options.serialPort).append(".write(pgm_read_byte(data + i));\r\n");
  text.append("  }\r\n}");
}

void AppendMotionDeclarations(std::string& text, const ConversionResult& result,
                              ConversionMode mode, const SketchOptions& options,
                              std::string_view motionPrefix) {
  const SketchNames names(options, motionPrefix);
  if (mode == ConversionMode::kWireless) AppendHeaderBlock(text, names);
  AppendTitleComment(text, result);
  text.append(kCrLf);
  AppendDataTables(text, result, names);
}

void AppendPlaybackStatements(std::string& text, const ConversionResult& result,
                              ConversionMode mode, const SketchOptions& options,
                              std::string_view indent, std::string_view motionPrefix) {
  const SketchNames names(options, motionPrefix);
  const StatementWriter statements(indent, names);
  for (const PlaybackStep& step : result.playback) {
    const StepSending sending = SendingOf(step, mode);
    for (const FrameSource& frame : sending.Frames()) statements.Send(text, frame);
    statements.Delay(text, sending.delay, step.kind == PlaybackStep::Kind::kTimer);
  }
}

std::string WriteSketchText(const ConversionResult& result, ConversionMode mode,
                            const SketchOptions& options) {
  std::string text;
  text.reserve(ExpectedSize(result));
  if (!options.sketch) {
    AppendMotionDeclarations(text, result, mode, options);
    if (options.flash) AppendFlashSender(text, options);
    text.append("\r\n\r\n");
    AppendPlaybackStatements(text, result, mode, options, "");
    return text;
  }
  AppendMotionDeclarations(text, result, mode, options);
  if (options.flash) AppendFlashSender(text, options);
  // The window's text begins with the line end of its first append; a file starts at its text.
  if (text.starts_with(kCrLf)) text.erase(0, kCrLf.size());
  text.append("\r\n\r\nvoid setup() {\r\n  ").append(options.serialPort).append(".begin(");
  AppendNumber(text, options.baud.value_or(9600));
  text.append(");\r\n}\r\n\r\nvoid loop() {\r\n");
  AppendPlaybackStatements(text, result, mode, options, "  ");
  text.append("}\r\n");
  return text;
}

std::string WriteResultText(const ConversionResult& result, ConversionMode mode) {
  if (!result.failure && !result.servoFrames.empty()) {
    return WriteSketchText(result, mode, SketchOptions{});
  }
  std::string text;
  if (result.poseLineCount + result.digitalLineCount == 0) return text;
  const SketchOptions windowOptions;
  if (mode == ConversionMode::kWireless) AppendHeaderBlock(text, SketchNames(windowOptions));
  if (result.poseLineCount > 0) AppendTitleComment(text, result);
  return text;
}

}  // namespace kanbelogen
