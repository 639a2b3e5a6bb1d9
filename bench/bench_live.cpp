// The robot window's live sends, in the real main window on the offscreen platform with the
// robot on a pseudo-terminal: from a change of a channel's slider (the line edited, the motion
// converted again, the frame handed to the connection's thread) to the first byte of its frame
// at the recording peer. The changes come 30 ms apart, further than the 20 ms between live
// sends, so that each goes at once. The counters give the median and the worst of 200 changes,
// in milliseconds; the benchmark reports an error when the worst takes 20 ms or more.
// The connection's thread asks for real-time scheduling, and so does the recording peer's, so
// that the measuring side is as punctual as the measured one; the window's thread keeps its own.
// The counter real_time_peer tells whether the system granted it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextBlock>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/median.h"
#include "player/recording_peer_for_test.h"
#include "player/robot_connection.h"
#include "preview/serial_port_list.h"
#include "robot/file_system.h"
#include "ui/channel_slider.h"
#include "ui/choice_list.h"
#include "ui/main_window.h"
#include "ui/pose_editor.h"
#include "ui/robot_launcher.h"
#include "ui/scripted_message_service.h"

namespace kanbelogen {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 20.0;

/// Runs the event loop until done() holds, looking every 0.2 ms, for at most timeoutMs.
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void BM_SliderChangeToTheRobot(benchmark::State& state) {
  constexpr int kChanges = 200;
  bool realTimePeer = false;
  std::vector<double> latencies;
  for (auto _ : state) {
    RecordingPeer peer;
    realTimePeer = peer.AskForRealTime();
    ScriptedMessageService messages;
    MainWindow window(messages, RealFileSystem());
    window.OpenPath(KANBELOGEN_EXAMPLES_DIR);
    auto* list = window.findChild<ChoiceList*>(QStringLiteral("motionList"));
    list->Select(list->findText(QStringLiteral("walk.msf")));
    window.show();
    window.robotLauncher().Open();
    RobotWindow* robot = window.robotLauncher().window();
    robot->portList()->setEditText(QString::fromStdString(peer.PortPath()));
    robot->baudList()->setEditText(QStringLiteral("115200"));
    RobotConnection& connection = window.robotLauncher().connection();
    connection.Connect(peer.PortPath(), 115200, ConversionMode::kWired);
    if (!RunEventsUntil([&] { return connection.IsConnected(); })) {
      state.SkipWithError("the connection did not open");
      return;
    }
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("motionBox"));
    box->setTextCursor(QTextCursor(box->document()->findBlockByNumber(9)));
    QSlider* slider = robot->poseEditor()->channel(15)->slider();
    RunEventsUntil([&] { return !peer.Arrivals().empty(); });
    for (int change = 0; change < kChanges; ++change) {
      const Clock::time_point wait = Clock::now() + std::chrono::milliseconds(30);
      RunEventsUntil([&] { return Clock::now() >= wait; });
      const std::size_t before = peer.Arrivals().size();
      const Clock::time_point changed = Clock::now();
      slider->setValue(100 + change % 60);
      if (!RunEventsUntil([&] { return peer.Arrivals().size() > before; })) {
        state.SkipWithError("a change did not reach the robot");
        return;
      }
      const double ms =
          std::chrono::duration<double, std::milli>(peer.Arrivals()[before].time - changed).count();
      latencies.push_back(ms);
    }
  }
  const double worst = *std::max_element(latencies.begin(), latencies.end());
  state.counters["changes"] = static_cast<double>(latencies.size());
  state.counters["real_time_peer"] = realTimePeer ? 1 : 0;
  state.counters["median_ms"] = Median(latencies);
  state.counters["worst_ms"] = worst;
  if (worst >= kBudgetMs) {
    state.SkipWithError(
        ("a change reached the robot after " + std::to_string(worst) + " ms").c_str());
  }
}
BENCHMARK(BM_SliderChangeToTheRobot)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
