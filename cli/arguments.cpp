/*
 * Turns the command line's arguments into one value: the settings of a subcommand, a request for
 * help or the version, or a usage error with the subcommand it belongs to. ParseArguments picks a
 * parser by the first argument; the parser's Parse calls the shared Run, which walks the rest,
 * hands options to the parser's HandleOption and gathers operands. Checks that need several
 * options together wait until Run is done, so options may come in any order. A help request or the
 * first error ends the walk. The Japanese usage texts stand here too, and UsageText looks them up
 * by subcommand.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "cli/chart_formats.h"
#include "cli/usage_platform.h"

namespace kanbelogen {
namespace {

// The text for Subcommand::kNone. Its list of names is kept in step by hand: a new subcommand
// needs a line here, an entry in SubcommandNamed, a case in ParseArguments and one in
// UsageTextAsWritten.
constexpr std::string_view kProgramUsage =
    "使い方: kanbelogen [<フォルダ> | <モーションファイル> | <サブコマンド> [オプション] [引数]]\n"
    "  引数なしで起動するとウィンドウを開きます。フォルダを指定するとそのフォルダを読み込んだ\n"
    "  ウィンドウを、モーションファイルを指定するとそのフォルダを読み込んでそのファイルを選んだ\n"
    "  ウィンドウを開きます。サブコマンドと同じ名前のフォルダは ./convert のように指定します。\n"
    "\n"
    "サブコマンド:\n"
    "  convert   モーションファイルを変換し、スケッチのコードを標準出力に書き出す\n"
    "  check     ロボットのフォルダのモーションをすべて変換し、大きさと再生時間を確かめる\n"
    "  timing    モーションの再生される行ごとの待ち時間と経過時間を表示する\n"
    "  upload    モーションかスケッチをビルドし、ボードに書き込む\n"
    "  boards    インストールされた Arduino AVR コアのボードを一覧表示する\n"
    "  play      モーションをシリアルポートからロボットに送って再生する\n"
    "  pose      モーションのある行のポーズをシリアルポートからロボットに送る\n"
    "  ports     シリアルポートと、つながったボードを一覧表示する\n"
    "  monitor   ボードがシリアルポートに送るものを表示し、入力した行をボードに送る\n"
    "\n"
    "  kanbelogen <サブコマンド> --help   サブコマンドの説明\n"
    "  kanbelogen help <サブコマンド>     サブコマンドの説明\n"
    "  kanbelogen --version, -V          バージョンを表示\n";

// ConvertParser decides what is taken; this text repeats its rules, so a changed option or
// required pair has to be changed in both. Adjacent literals join without a break, which is how a
// few long lines are split here over two literals.
constexpr std::string_view kConvertUsage =
    "使い方: kanbelogen convert [--wireless] [--robot DIR | --no-robot]\n"
    "                           [--sketch --baud N] [--prefix NAME] [--flash]\n"
    "                           [--board ID [--core DIR]] [--serial PORT] FILE|-\n"
    "または: kanbelogen convert --sketch --baud N [オプション]\n"
    "                           [--choose serial|pins MAP | --sequence ORDER [--once]]\n"
    "                           [--choose-port PORT] FILE FILE2... | DIR\n"
    "または: kanbelogen convert --bridge --board ID --baud N [--core DIR]\n"
    "  --sketch と --bridge には [--output-dir DIR [--name NAME] [--force]] も付けられます。\n"
    "  FILE のモーションを変換し、ウィンドウの変換結果と同じテキスト (UTF-8、改行は CR LF) を\n"
    "  標準出力に書き出します。FILE の代わりに - を指定すると標準入力のテキストを変換します。\n"
    "  複数の FILE か、ロボットのフォルダ DIR のすべてのモーション (一覧の順) は、ロボットの上で\n"
    "  選んで再生する一つのスケッチ (モーションライブラリ) にします。それぞれのモーションは\n"
    "  一つだけのスケッチと同じバイトを同じ待ち時間で送ります。\n"
    "  --bridge では、コンピューターから届いたバイトをコントローラーのシリアルポート (Uno は\n"
    "  Serial、Leonardo と Mega は Serial1) へ送るブリッジのスケッチを書き出します。\n"
    "  コントローラーが Arduino につながったロボットに kanbelogen play で送るときに使います。\n"
    "\n"
    "  --wireless     無線モードで変換する (指定しなければ有線モード)\n"
    "  --robot DIR    DIR のiniファイルのホームと回転方向を使う\n"
    "                 (指定しなければモーションファイルと同じフォルダのiniファイル)\n"
    "  --no-robot     iniファイルを使わない (ホームは 0、回転方向は +)\n"
    "  --sketch       setup() と loop() のそろった完全なスケッチにする (--baud が必要)\n"
    "  --baud N       setup() で Serial.begin(N) を呼ぶ\n"
    "  --prefix NAME  配列の名前の前に NAME を付ける "
    "(一つのスケッチに複数のモーションを入れるとき)\n"
    "  --flash        データをプログラムメモリ (PROGMEM) に置き、1バイトずつ送る\n"
    "  --board ID     スケッチを動かすボード (boards.txt の ID: uno, nano, mega, leonardo など)。\n"
    "                 --serial を指定しなければ、ボードの RX/TX ピンのポート (Leonardo は "
    "Serial1)\n"
    "  --fqbn ID      --board の別名\n"
    "  --core DIR     ボードを読む Arduino AVR コアのフォルダ (指定しなければインストールされた\n"
    "                 コアの新しいもの。kanbelogen help boards を参照)\n"
    "  --serial PORT  フレームを送るシリアルポート: Serial (指定しなければ), Serial1, Serial2,\n"
    "                 Serial3\n"
    "  --bridge       ボード ID のブリッジのスケッチにする (--board と --baud N が必要。N は\n"
    "                 コントローラーの通信速度で、play の --baud にも同じ値を指定する)\n"
    "  --output-dir DIR\n"
    "                 スケッチを標準出力でなく、Arduino IDE が開けるよう DIR/NAME/NAME.ino に\n"
    "                 書き出す (フォルダ DIR/NAME は作る。すでにあるスケッチは上書きしない)\n"
    "  --name NAME    そのスケッチの名前 (英数字と _。指定しなければモーションファイルの名前、\n"
    "                 使えなければ motion。モーションライブラリはロボットのフォルダの名前か\n"
    "                 library、ブリッジは bridge)\n"
    "  --force        すでにある DIR/NAME/NAME.ino を上書きする\n"
    "\n"
    "  モーションライブラリの選び方:\n"
    "  --choose serial\n"
    "                 シリアルポートに一行で送った番号か名前 (walk、2) のモーションを再生する\n"
    "                 (指定しなければこれ)。始めに名前を、終わりに done を返し、list には\n"
    "                 一覧を返す。Uno のようにロボットと同じ Serial を使うときは、返事も\n"
    "                 コントローラーに届く (フレームの 253 と 254 は含まない)\n"
    "  --choose-port PORT\n"
    "                 --choose serial の行を受け取るポート (指定しなければボードの USB の\n"
    "                 Serial)\n"
    "  --choose pins MAP\n"
    "                 ピンと GND の間のボタンを押すとモーションを再生する (MAP は\n"
    "                 2=bow,3=walk のように。内部プルアップ、チャタリング除去つき)\n"
    "  --sequence ORDER\n"
    "                 ORDER の順 (bow,walk,walk のように番号か名前) に再生して繰り返す\n"
    "  --once         --sequence の順に一度だけ再生する\n"
    "  --board を指定すると、テーブルが RAM に収まらないときはフラッシュに置き、フラッシュにも\n"
    "  収まらないときは大きいモーションを示して止めます。\n"
    "\n"
    "終了ステータス: 0 成功、1 変換、iniファイル、ボードの読み込みの失敗、2 使い方の誤り\n";

// CheckParser leaves the board as CheckArguments has it when --board is missing, so the default
// named here has to agree with that type.
constexpr std::string_view kCheckUsage =
    "使い方: kanbelogen check [--board ID] [--core DIR] [--flash] DIR\n"
    "  ロボットのフォルダ DIR をウィンドウへのドロップと同じように読み込み、モーションファイルを\n"
    "  有線・無線の両モードで変換して、ファイルごとにポーズ数、デジタル行数、再生時間、\n"
    "  データ表に要るバイト数をボードのRAM (--flash ではフラッシュ) と比べて一行で表示します。\n"
    "  収まらないモーションと、1バイト (0〜255) に収まらない値のあるモーションには ※ を付けます。\n"
    "  + や - の後ろが数値でないためにチャンネルを 0 にする欄 (5+x など) "
    "は、その行の下に書き出します。\n"
    "  最後の行には、すべてのモーションを一つのスケッチ (モーションライブラリ) にしたときの\n"
    "  データの合計を示し、収まらなければ大きいモーションを挙げます "
    "(終了ステータスは変えません)。\n"
    "\n"
    "  --board ID     比べるボード: boards.txt の ID (指定しなければ uno。uno, nano, mega,\n"
    "                 leonardo など。kanbelogen boards で一覧)\n"
    "  --fqbn ID      --board の別名\n"
    "  --core DIR     ボードを読む Arduino AVR コアのフォルダ (指定しなければインストールされた\n"
    "                 コアの新しいもの)。読んだコアは標準エラーに表示します。\n"
    "  --flash        データをプログラムメモリに置く場合の大きさを比べる\n"
    "\n"
    "終了ステータス: 0 すべて変換でき、収まった、1 変換できない、収まらない、または ※ の付いた\n"
    "ファイルがある、2 使い方の誤り\n";

// WithoutSvgCharts cuts two pieces out of this text by exact match: " [--svg OUT]" in the first
// line, and the whole line that explains --svg. If either is reworded or realigned here and not
// there, it stays in the text.
constexpr std::string_view kTimingUsage =
    "使い方: kanbelogen timing [--robot DIR | --no-robot] [--svg OUT] [--png OUT] FILE|-\n"
    "  モーションの再生される行ごとに、行番号、種類、ポーズの速度コードと最大移動量、\n"
    "  待ち時間、経過時間を表示し、最後に合計の再生時間を表示します。\n"
    "\n"
    "  --robot DIR    DIR のiniファイルのホームと回転方向を使う\n"
    "  --no-robot     iniファイルを使わない\n"
    "  --svg OUT      タイミングのグラフを SVG 形式で OUT に書き出す\n"
    "  --png OUT      タイミングのグラフを PNG 形式で OUT に書き出す\n"
    "\n"
    "終了ステータス: 0 成功、1 変換またはiniファイルの読み込みの失敗、2 使い方の誤り\n";

// ConvertParser reads these options too. --port and -p are upload's alone, while --sketch,
// --output-dir, --name and --force are convert's alone and come out as unknown options for upload.
constexpr std::string_view kUploadUsage =
    "使い方: kanbelogen upload --board ID [--port PORT] --baud N [--wireless]\n"
    "                          [--robot DIR | --no-robot] [--prefix NAME] [--flash]\n"
    "                          [--serial PORT] [--core DIR] FILE|-\n"
    "または: kanbelogen upload --board ID [--port PORT] --baud N [オプション]\n"
    "                          [--choose serial|pins MAP | --sequence ORDER [--once]]\n"
    "                          [--choose-port PORT] FILE FILE2... | DIR\n"
    "または: kanbelogen upload --board ID [--port PORT] [--core DIR] SKETCH.ino | SKETCH\n"
    "または: kanbelogen upload --bridge --board ID [--port PORT] --baud N [--core DIR]\n"
    "  FILE のモーションを setup() と loop() のそろったスケッチにし、インストールされた\n"
    "  Arduino AVR コアに対して avr-gcc でビルドして、ボードのフラッシュと RAM に収まるか確かめ、\n"
    "  avrdude でボードに書き込みます。avrdude がフラッシュへの書き込みと照合を報告したときだけ\n"
    "  書き込めたとします。コアはボードごとに一度だけビルドされ、このユーザーだけが書き込める\n"
    "  キャッシュフォルダ (~/.cache/kanbelogen/arduino-core) に残ります。\n"
    "  Ctrl+C などで止めると、動いているプログラムを止め、ビルドに使ったフォルダを消します。\n"
    "  複数の FILE か DIR は、convert と同じモーションライブラリのスケッチにして書き込みます。\n"
    "  Arduino のスケッチ (SKETCH.ino か、SKETCH.ino のあるフォルダ SKETCH) は、そのまま\n"
    "  ビルドして書き込みます。フォルダのほかの .ino はタブとして名前の順に後ろにつなげます。\n"
    "  書き込めるのはほかのライブラリを使わず、.cpp や .h のファイルのないスケッチです。\n"
    "  --bridge では convert --bridge のブリッジのスケッチを書き込みます。\n"
    "\n"
    "  --board ID     書き込むボード: boards.txt の ID (kanbelogen boards で一覧)\n"
    "  --fqbn ID      --board の別名\n"
    "  --port PORT    ボードのつながったシリアルポート (/dev/ttyACM0 など)。指定しなければ\n"
    "                 つながった --board のボードのポート (一つのとき。kanbelogen ports)\n"
    "  -p PORT        --port の別名\n"
    "  --baud N       スケッチが setup() で開く通信速度 (モーションとブリッジのとき)\n"
    "  --bridge       ブリッジのスケッチを書き込む (N はコントローラーの通信速度)\n"
    "  --serial PORT  フレームを送るシリアルポート (指定しなければボードの RX/TX ピンのポート)\n"
    "  --core DIR     ビルドする Arduino AVR コアのフォルダ (指定しなければインストールされた\n"
    "                 コアの新しいもの)。コアの platform.txt のとおりに、コアといっしょに\n"
    "                 入っている avr-gcc と avrdude があればそれでビルドし、書き込みます。\n"
    "  そのほかのオプション (--choose、--choose-port、--sequence、--once も) は convert と\n"
    "  同じです。\n"
    "\n"
    "  要るもの: Debian のパッケージ gcc-avr, avr-libc, arduino-core-avr, avrdude と、\n"
    "  ポートを開く権限 (dialout グループ)\n"
    "\n"
    "終了ステータス: 0 書き込んだ、1 変換、ビルド、書き込みの失敗、2 使い方の誤り。\n"
    "Ctrl+C などのシグナルで止めたときはそのシグナルで終わります\n";

// ListingParser hands on --json and --core and nothing else; the environment variable named in
// this text is not read by the parser.
constexpr std::string_view kBoardsUsage =
    "使い方: kanbelogen boards [--json] [--core DIR]\n"
    "  インストールされた Arduino AVR コアの boards.txt のボードを名前の順に一つずつ、ID、\n"
    "  チップ、クロック、フラッシュと RAM の大きさ、シリアルポート、名前、メニューとその選択肢\n"
    "  (cpu=atmega328,atmega328old,atmega168) とともに一覧表示します。端末では見出しを付けて\n"
    "  桁をそろえ、それ以外ではタブで区切ります。チップなどはメニューの最初の選択肢のものです。\n"
    "  ID は check、convert、upload の --board に arduino:avr:nano とも nano とも指定でき、\n"
    "  メニューの選択肢は nano:cpu=atmega168 のように付けます (付けなければ最初の選択肢)。\n"
    "\n"
    "  --json         JSON の配列で書き出す (スクリプト向け)\n"
    "  --core DIR     コアのフォルダ (boards.txt と platform.txt のあるフォルダ)\n"
    "\n"
    "  コアのフォルダ: Arduino IDE のコア (~/.arduino15、macOS では ~/Library/Arduino15) か\n"
    "  /usr/share/arduino/hardware/arduino/avr (Debian の arduino-core-avr) の新しいほう。\n"
    "  --core DIR か環境変数 KANBELOGEN_ARDUINO_AVR で別のフォルダを指定できます。\n"
    "  読んだコアのフォルダと版を標準エラーに表示します。\n"
    "\n"
    "終了ステータス: 0 成功、1 コアが見つからない、2 使い方の誤り\n";

// PlayParser lets --port be absent but refuses a missing --baud, as the brackets in the first line
// say. The upper limit of --start-delay, 60000 ms, stands in its error message and not here.
constexpr std::string_view kPlayUsage =
    "使い方: kanbelogen play [--port PORT] --baud N [--wireless] [--robot DIR | --no-robot]\n"
    "                        [--start-delay MS] FILE|-\n"
    "  FILE のモーションを変換し、変換したスケッチが送るのと同じフレームを同じ時刻に\n"
    "  シリアルポート PORT へ送ります。進み具合を標準エラーに表示します。Ctrl+C で止めると、\n"
    "  送っている途中のフレームは最後まで送り、そのあとは何も送りません。\n"
    "\n"
    "  --port PORT       送り先のシリアルポート (/dev/ttyUSB0、COM3 など)。指定しなければ\n"
    "                    つながったボードのポート (ボードが一つのとき。kanbelogen ports)\n"
    "  -p PORT           --port の別名\n"
    "  --baud N          通信速度 (ロボットのコントローラーに合わせる)\n"
    "  --wireless        無線モードのフレームを送る (指定しなければ有線モード)\n"
    "  --robot DIR       DIR のiniファイルのホームと回転方向を使う\n"
    "  --no-robot        iniファイルを使わない\n"
    "  --start-delay MS  ポートを開いてから MS ミリ秒待って送り始める\n"
    "                    (ポートを開くとリセットされるArduinoのブリッジ経由では 2000 ほど)\n"
    "\n"
    "終了ステータス: 0 モーションをすべて送った、1 変換、iniファイル、ポートの失敗または\n"
    "途中で止めた、2 使い方の誤り\n";

// Unlike play, pose requires --port as well as --baud, unless --dry-run is given (RequirePort).
// LINE counts from 0, and the largest that ParseLineIndex takes is 32766.
constexpr std::string_view kPoseUsage =
    "使い方: kanbelogen pose --port PORT --baud N [--wireless] [--robot DIR | --no-robot]\n"
    "                        [--start-delay MS] [--dry-run] FILE|- LINE\n"
    "  FILE のモーションを変換し、行 LINE (0 から数える。変換のメッセージやウィンドウの\n"
    "  モーションスクリプトの欄と同じ) でモーションがとっているポーズをシリアルポート PORT へ\n"
    "  送ります: その行か、それより前の最後のポーズ行のフレームと、デジタル行のあるモーション\n"
    "  ではその時点のデジタル出力のフレーム (最初のデジタル行より前ではすべて 0) です。\n"
    "  無線モードではそれぞれのフレームの前にヘッダー (m0、DGm0) を付けます。\n"
    "\n"
    "  --port PORT       送り先のシリアルポート (/dev/ttyUSB0、COM3 など)\n"
    "  -p PORT           --port の別名\n"
    "  --baud N          通信速度 (ロボットのコントローラーに合わせる)\n"
    "  --wireless        無線モードのフレームを送る (指定しなければ有線モード)\n"
    "  --robot DIR       DIR のiniファイルのホームと回転方向を使う\n"
    "  --no-robot        iniファイルを使わない\n"
    "  --start-delay MS  ポートを開いてから MS ミリ秒待って送る\n"
    "  --dry-run         送らずに、フレームのバイトを十進数で一行に一フレームずつ標準出力に\n"
    "                    書き出す (--port と --baud は要らない)\n"
    "\n"
    "終了ステータス: 0 送った (--dry-run では書き出した)、1 変換、iniファイル、ポートの失敗\n"
    "またはその行までにポーズ行がない、2 使い方の誤り\n";

// Read by the same parser as boards, so both commands take the same options and refuse operands
// with the same message.
constexpr std::string_view kPortsUsage =
    "使い方: kanbelogen ports [--json] [--core DIR]\n"
    "  コンピューターのシリアルポートを一つずつ、ポート、つながったボードの ID と名前、USB の\n"
    "  ベンダー ID とプロダクト ID、シリアル番号、説明とともに一覧表示します。ボードは USB の\n"
    "  ID をインストールされたコアの boards.txt (vid.N と pid.N) と比べたもので、分からない\n"
    "  ものは - です。端末では見出しを付けて桁をそろえ、それ以外ではタブで区切ります。\n"
    "  upload と play は、--port を指定しなければ、つながったボードのポートを使います。\n"
    "\n"
    "  --json         JSON の配列で書き出す (スクリプト向け)\n"
    "  --core DIR     まずこのコアのボードと比べる\n"
    "\n"
    "終了ステータス: 0 成功 (ポートがないときも)、2 使い方の誤り\n";

// None of the options is required: what is missing stays as MonitorArguments starts out, so the
// defaults named here, 9600 and LF, have to agree with that type.
constexpr std::string_view kMonitorUsage =
    "使い方: kanbelogen monitor [--port PORT] [--baud N] [--line-end lf|cr|crlf|none]\n"
    "  シリアルポート PORT を開き、ボードが送るものを届いたとおりに標準出力に表示し、入力した\n"
    "  行をボードに送ります (Arduino IDE のシリアルモニターのように)。改行 (LF か CR LF) は\n"
    "  改行として、端末を操作できるそのほかの制御文字と UTF-8 でないバイトは \\x1B や \\x0D の\n"
    "  ように見える形で表示します。Ctrl+C か Ctrl+D (Windows では Ctrl+Z と Enter) で終わります。\n"
    "  ポートを開くと Arduino はリセットされます。\n"
    "\n"
    "  --port PORT    シリアルポート (/dev/ttyUSB0、COM3 など)。指定しなければつながったボードの\n"
    "                 ポート (ボードが一つのとき。kanbelogen ports)\n"
    "  -p PORT        --port の別名\n"
    "  --baud N       通信速度 (スケッチの Serial.begin(N) に合わせる。指定しなければ 9600)\n"
    "  --line-end lf|cr|crlf|none\n"
    "                 送る行の終わり: LF (指定しなければ)、CR、CR LF、なし\n"
    "\n"
    "終了ステータス: 0 Ctrl+C か Ctrl+D で終わった、1 ポートを開けない、または接続が切れた、\n"
    "2 使い方の誤り\n";

/// One argument split into its option name and an attached "=value", or an operand.
struct Token {
  // For an option, the text before an attached '='; for an operand, the whole argument. It is a
  // view into the argument list and must not outlive it.
  std::string_view name;
  // Nothing and an empty value differ: --flash= has an empty value, which RefuseValue rejects,
  // while --flash has none.
  std::optional<std::string_view> attachedValue;
  bool isOption = false;
};

// A lone "-" is an operand, the sign for standard input, and so is an empty argument. Long options
// alone are split: --baud=9600 gives the name --baud and the value 9600, while -p=COM3 stays whole
// and matches no option.
Token ReadToken(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return Token{argument, std::nullopt, false};
  const std::size_t equals = argument.find('=');
  // The first '=' splits, so a value may hold more of them: --robot=a=b gives the value a=b.
  if (argument.starts_with("--") && equals != std::string_view::npos) {
    return Token{argument.substr(0, equals), argument.substr(equals + 1), true};
  }
  return Token{argument, std::nullopt, true};
}

/// Walks the arguments of one subcommand, handing out option values and operands.
class ArgumentCursor {
 public:
  // Keeps a reference to the list, and hands out views into it: the list must live as long as the
  // cursor and its results.
  ArgumentCursor(const std::vector<std::string>& arguments, std::size_t start)
      : arguments_(arguments), next_(start) {}

  bool AtEnd() const { return next_ >= arguments_.size(); }
  // Must not be called at the end, since it indexes without a check; Run and TakeValue test AtEnd
  // first.
  std::string_view Next() { return arguments_[next_++]; }
  // Moves the same position that Run walks with, so a value taken here does not come up again as
  // an option or operand.
  std::optional<std::string_view> TakeValue() {
    if (AtEnd()) return std::nullopt;
    return Next();
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t next_;
};

/// --fqbn is the Arduino command line's name of --board, -p its short --port.
bool IsBoardOption(std::string_view name) {
  return name == "--board" || name == "--fqbn";
}

bool IsPortOption(std::string_view name) {
  return name == "--port" || name == "-p";
}

// The topic is kNone for an option that stood in the place of a subcommand.
UsageError UnknownOption(std::string_view name, Subcommand topic) {
  return UsageError{"不明なオプションです: " + std::string(name), topic};
}

// Digits only, from 1 to 4294967295. For an unsigned type from_chars takes no sign, and it reports
// an overflow as an error. The comparison of stop with end refuses anything behind the number: of
// 9600x it reads 9600, stops at the x, and the result is nothing.
std::optional<uint32_t> ParseBaud(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value == 0) return std::nullopt;
  return value;
}

/// The option parsing shared by the subcommands: each subcommand says which options it takes.
class SubcommandParser {
 public:
  // The cursor starts at index 1, since the first argument is the subcommand's own name. The
  // arguments are referred to, not copied; ParseArguments holds them for the parser's whole life.
  SubcommandParser(const std::vector<std::string>& arguments, Subcommand topic)
      : arguments_(arguments), cursor_(arguments, 1), topic_(topic) {}
  virtual ~SubcommandParser() = default;

  /// Runs over every argument; returns the error that stopped it, or nothing.
  std::optional<ParsedArguments> Run() {
    // A request for help wins over every mistake around it.
    for (std::size_t i = 1; i < arguments_.size() && arguments_[i] != "--"; ++i) {
      // The scan does not know which words are values of options, so --prefix -h is a request for
      // help too. Behind "--" the same words are operands and do not count.
      if (arguments_[i] == "--help" || arguments_[i] == "-h") return HelpRequest{topic_};
    }
    bool optionsEnded = false;
    while (!cursor_.AtEnd()) {
      // Once "--" has been met, the rest are operands whatever they start with: convert --
      // -walk.msf has the operand -walk.msf.
      const Token token =
          optionsEnded ? Token{cursor_.Next(), std::nullopt, false} : ReadToken(cursor_.Next());
      if (!token.isOption) {
        // Operands and options may be mixed on the command line. The operands keep their order,
        // which ConvertParser (first file, further files) and PoseParser (file, line) rely on.
        operands_.emplace_back(token.name);
        continue;
      }
      // ReadToken gives "--" as an option, so it has to be caught before HandleOption, which would
      // call it unknown.
      if (token.name == "--") {
        optionsEnded = true;
        continue;
      }
      // An empty result means that the option was taken and the walk goes on. By then HandleOption
      // may have moved the cursor past the option's value.
      if (auto stop = HandleOption(token)) return stop;
    }
    return std::nullopt;
  }

 protected:
  /// Takes one option; returns an error when it is unknown or its value is bad.
  virtual std::optional<ParsedArguments> HandleOption(const Token& token) = 0;

  // Fills in the topic in one place. The result converts to the return types of the parsing
  // methods, so a check can return it directly.
  UsageError Error(std::string message) const { return UsageError{std::move(message), topic_}; }

  /// The value of an option that takes one, or an error.
  std::variant<std::string_view, UsageError> Value(const Token& token) {
    // An attached value wins, even an empty one. Otherwise the next argument is taken as it
    // stands, also when it starts with '-': --robot --no-robot reads --no-robot as the folder.
    // Callers for which an empty text means nothing test for it themselves.
    if (token.attachedValue) return *token.attachedValue;
    if (auto value = cursor_.TakeValue()) return *value;
    return Error("オプション " + std::string(token.name) + " には値が必要です");
  }

  // For options that are mere switches: --wireless=1 becomes an error instead of being read as
  // --wireless.
  std::optional<ParsedArguments> RefuseValue(const Token& token) const {
    if (!token.attachedValue) return std::nullopt;
    return Error("オプション " + std::string(token.name) + " は値をとりません");
  }

  /// The one operand, or an error naming what is missing.
  std::variant<std::string, UsageError> SingleOperand(std::string_view what) const {
    // The text in what begins the message. With too many operands the message quotes the second,
    // the first one that is too much.
    if (operands_.size() == 1) return operands_.front();
    if (operands_.empty()) return Error(std::string(what) + "を一つ指定してください");
    return Error(std::string(what) + "は一つだけ指定してください: " + std::string(operands_[1]));
  }

  /// --core DIR, shared by the subcommands that read a core's boards: true when token is it.
  bool HandleCore(const Token& token, std::optional<std::string>& core,
                  std::optional<ParsedArguments>& stop) {
    // The return value says whether token was --core, and stop whether it was bad. A caller that
    // gets true therefore returns stop as it is; an empty stop lets Run go on.
    if (token.name != "--core") return false;
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) {
      stop = *error;
    } else if (std::get<std::string_view>(value).empty()) {
      stop = Error("オプション --core には値が必要です");
    } else {
      core = std::string(std::get<std::string_view>(value));
    }
    return true;
  }

  /// --robot DIR and --no-robot, shared by convert and timing.
  std::optional<ParsedArguments> HandleCalibration(const Token& token, bool& handled) {
    // Set first and taken back at the end, so the returns in between all count as handled. Callers
    // leave on stop || handled: either there is an error, or the option is dealt with and must not
    // reach their own tests.
    handled = true;
    if (token.name == "--no-robot") {
      if (auto error = RefuseValue(token)) return error;
      // Both options are just noted here. Whether they contradict each other is decided in
      // Calibration, when the whole command line has been read.
      noRobot_ = true;
      return std::nullopt;
    }
    if (token.name == "--robot") {
      auto value = Value(token);
      if (auto* error = std::get_if<UsageError>(&value)) return *error;
      const std::string_view folder = std::get<std::string_view>(value);
      // An empty folder would silently mean the current one.
      if (folder.empty()) return Error("オプション --robot には値が必要です");
      robotFolder_ = std::string(folder);
      return std::nullopt;
    }
    handled = false;
    return std::nullopt;
  }

  /// --port (or -p), --baud and --start-delay, shared by play and pose.
  std::optional<ParsedArguments> HandlePortOptions(const Token& token, std::string& port,
                                                   uint32_t& baud, int64_t& startDelayMs,
                                                   bool& handled) {
    // Decided from the name before a value is read: for any other option the cursor must not move,
    // since the caller still has to handle it.
    handled = IsPortOption(token.name) || token.name == "--baud" || token.name == "--start-delay";
    if (!handled) return std::nullopt;
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view text = std::get<std::string_view>(value);
    if (IsPortOption(token.name)) {
      if (text.empty()) return Error("オプション " + std::string(token.name) + " には値が必要です");
      port = std::string(text);
      return std::nullopt;
    }
    if (token.name == "--baud") {
      // A bad value leaves the caller's baud untouched. ParseBaud does not give 0, so RequirePort
      // and PlayParser can read 0 as a rate that was not given.
      const std::optional<uint32_t> parsed = ParseBaud(text);
      if (!parsed) return Error("--baud には正の整数を指定してください: " + std::string(text));
      baud = *parsed;
      return std::nullopt;
    }
    // The port and the rate have returned above, so the option left is --start-delay.
    const std::optional<uint32_t> delay = ParseMilliseconds(text);
    if (!delay) {
      return Error("--start-delay には 0 から 60000 までのミリ秒を指定してください: " +
                   std::string(text));
    }
    startDelayMs = *delay;
    return std::nullopt;
  }

  /// The port and baud rate a command that sends needs, or the error that names the missing one.
  std::optional<ParsedArguments> RequirePort(const std::string& port, uint32_t baud) const {
    // An empty port and a rate of 0 stand for options not given; HandlePortOptions refuses both as
    // values, so they cannot come from the command line.
    if (port.empty()) return Error("--port PORT (送り先のシリアルポート) を指定してください");
    if (baud == 0) return Error("--baud N (通信速度) を指定してください");
    return std::nullopt;
  }

  /// The calibration source the options chose, or an error for a contradiction.
  std::variant<CalibrationSource, UsageError> Calibration(const std::string& file) const {
    // Tested before either option is used, so neither wins in silence. The file matters last:
    // standard input has no folder beside it to take ini files from, so "-" needs one of the two
    // options, and with either of them it is accepted.
    if (noRobot_ && robotFolder_) {
      return Error("--robot と --no-robot は同時には指定できません");
    }
    if (noRobot_) return CalibrationSource{CalibrationSource::Kind::kNone, ""};
    if (robotFolder_)
      return CalibrationSource{CalibrationSource::Kind::kRobotFolder, *robotFolder_};
    if (file == "-") {
      return Error("標準入力 (-) を変換するときは --robot DIR か --no-robot を指定してください");
    }
    // Neither option and a named file: the default source, which the usage texts describe as the
    // ini files in the motion file's own folder.
    return CalibrationSource{};
  }

  // Takes 0 to 60000, both included: 60000 passes, 60001 is nothing. Since 0 is a good value here,
  // unlike in ParseBaud, the caller has to test the optional and not the number.
  static std::optional<uint32_t> ParseMilliseconds(std::string_view text) {
    constexpr uint32_t kLongest = 60000;
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value > kLongest) {
      return std::nullopt;
    }
    return value;
  }

  const std::vector<std::string>& arguments_;
  ArgumentCursor cursor_;
  Subcommand topic_;
  std::vector<std::string> operands_;
  bool noRobot_ = false;
  // Nothing when --robot was not given. A repeated --robot replaces the folder.
  std::optional<std::string> robotFolder_;
};

/// convert, and upload, which takes convert's options but --sketch (its sketch is always whole)
/// and adds --port.
class ConvertParser : public SubcommandParser {
 public:
  ConvertParser(const std::vector<std::string>& arguments, Subcommand topic)
      : SubcommandParser(arguments, topic) {}

  // The order of the checks decides which error is shown when several apply. --bridge branches off
  // first, as it takes no file. upload leaves before the checks on convert's own pairs of options,
  // because it has required its board already and settles the baud rate in UploadResult.
  ParsedArguments Parse() {
    if (auto stop = Run()) return *stop;
    if (result_.bridge) return BridgeResult();
    if (topic_ == Subcommand::kUpload && !result_.board) {
      return Error("--board ID (書き込むボード) を指定してください");
    }
    if (operands_.empty()) return Error("変換するファイル (または -) を一つ指定してください");
    // For walk.msf bow.msf, file is walk.msf and moreFiles holds bow.msf. Later checks read an
    // empty moreFiles as a single operand, which may be a file, a folder or "-".
    result_.file = operands_.front();
    result_.moreFiles.assign(operands_.begin() + 1, operands_.end());
    if (auto error = LibraryError()) return *error;
    // LibraryError has refused "-" for a library by now, so a "-" that arrives here is one motion
    // from standard input.
    auto calibration = Calibration(result_.file);
    if (auto* error = std::get_if<UsageError>(&calibration)) return *error;
    result_.calibration = std::get<CalibrationSource>(calibration);
    if (topic_ == Subcommand::kUpload) return UploadResult();
    if (auto error = OutputError()) return *error;
    // A core is where a board is looked up, so --core without a board would have no effect. The
    // --bridge that the message names has already left through BridgeResult, which requires a
    // board itself.
    if (result_.core && !result_.board) {
      return Error("--core は --board か --bridge と一緒に指定してください");
    }
    // This check and the next make --sketch and --baud depend on each other: behind them both are
    // given or neither is.
    if (result_.sketch.sketch && !result_.sketch.baud) {
      return Error("--sketch には --baud N (通信速度) も指定してください");
    }
    if (!result_.sketch.sketch && result_.sketch.baud) {
      return Error("--baud は --sketch と一緒に指定してください");
    }
    // Several files, or a single option of the library, need --sketch, and through the check above
    // --baud as well. A folder as the one operand passes without them: nothing in this parser
    // looks at the disk to see what an operand is.
    if (!result_.sketch.sketch && (result_.library.asked || !result_.moreFiles.empty())) {
      return Error(
          "複数のモーションを一つのスケッチにするには --sketch と --baud N を指定してください");
    }
    return result_;
  }

 protected:
  std::optional<ParsedArguments> HandleOption(const Token& token) override {
    bool handled = false;
    // The shared handlers come first; the names below are reached when token belonged to none of
    // them.
    if (auto stop = HandleCalibration(token, handled); stop || handled) return stop;
    if (std::optional<ParsedArguments> stop; HandleCore(token, result_.core, stop)) return stop;
    const bool upload = topic_ == Subcommand::kUpload;
    // For upload, --sketch fails this test and the output options fail the next one, so they run
    // on to UnknownOption at the end.
    if (token.name == "--wireless" || (token.name == "--sketch" && !upload) ||
        token.name == "--flash") {
      if (auto error = RefuseValue(token)) return error;
      if (token.name == "--wireless") result_.mode = ConversionMode::kWireless;
      if (token.name == "--sketch") result_.sketch.sketch = true;
      if (token.name == "--flash") result_.sketch.flash = true;
      return std::nullopt;
    }
    if (!upload &&
        (token.name == "--output-dir" || token.name == "--name" || token.name == "--force")) {
      return HandleOutput(token);
    }
    if (token.name == "--bridge") {
      if (auto error = RefuseValue(token)) return error;
      result_.bridge = true;
      return std::nullopt;
    }
    if (auto stop = HandleLibraryOption(token, handled); stop || handled) return stop;
    if (token.name == "--baud") return HandleBaud(token);
    if (token.name == "--prefix") return HandlePrefix(token);
    if (token.name == "--serial") return HandleSerial(token);
    const bool board = IsBoardOption(token.name);
    // The board and upload's port differ just in where the text is stored. An empty text is
    // refused for both; for the port this matters because UploadArguments carries an empty one
    // when no port was given.
    if (board || (IsPortOption(token.name) && upload)) {
      auto value = Value(token);
      if (auto* error = std::get_if<UsageError>(&value)) return *error;
      const std::string text(std::get<std::string_view>(value));
      if (text.empty()) return Error("オプション " + std::string(token.name) + " には値が必要です");
      (board ? result_.board : port_) = text;
      return std::nullopt;
    }
    return UnknownOption(token.name, topic_);
  }

 private:
  /// --bridge takes a board and a baud rate, and nothing of a motion.
  /// --name and --force belong to --output-dir, which writes a whole sketch.
  std::optional<UsageError> OutputError() const {
    // Refused rather than ignored, since without a folder no file is written that could be named
    // or replaced. BridgeResult calls this too, which is why the next check accepts --bridge in
    // the place of --sketch.
    if (!result_.outputDir && (result_.sketchName || result_.force)) {
      return Error("--name と --force は --output-dir DIR と一緒に指定してください");
    }
    if (result_.outputDir && !result_.sketch.sketch && !result_.bridge) {
      return Error("--output-dir は --sketch か --bridge と一緒に指定してください");
    }
    return std::nullopt;
  }

  std::optional<ParsedArguments> HandleOutput(const Token& token) {
    if (token.name == "--force") {
      if (auto error = RefuseValue(token)) return error;
      result_.force = true;
      return std::nullopt;
    }
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view text = std::get<std::string_view>(value);
    if (token.name == "--name") {
      // The name becomes part of a path, DIR/NAME/NAME.ino, so it is held to letters, digits and _
      // here; a text such as a/b must not get that far.
      if (!IsSketchIdentifier(text)) {
        return Error("--name には英字か _ で始まり英数字と _ だけからなる名前を指定してください: " +
                     std::string(text));
      }
      result_.sketchName = std::string(text);
      return std::nullopt;
    }
    if (text.empty()) return Error("オプション --output-dir には値が必要です");
    result_.outputDir = std::string(text);
    return std::nullopt;
  }

  ParsedArguments BridgeResult() {
    // For upload this finds nothing, as HandleOption does not take the output options there.
    if (auto error = OutputError()) return *error;
    const SketchOptions& sketch = result_.sketch;
    // Gathers the signs of a motion from what Run has stored, since no list of the given options
    // is kept: --wireless shows as a mode other than kWired, --serial as a filled result_.serial,
    // a file as an operand.
    const bool motionOptions = result_.mode != ConversionMode::kWired || noRobot_ || robotFolder_ ||
                               sketch.sketch || sketch.flash || !sketch.prefix.empty() ||
                               result_.serial || !operands_.empty();
    // The same refusal in two wordings, because the options that remain differ: upload has --port,
    // convert has those for the output.
    if (motionOptions && topic_ == Subcommand::kUpload) {
      return Error(
          "--bridge はモーションを変換しないので、--board、--port、--baud、--core のほかの"
          "オプションやファイルは指定できません");
    }
    if (motionOptions) {
      return Error(
          "--bridge はモーションを変換しないので、--board、--baud、--core、--output-dir、--name、"
          "--force のほかのオプションやファイルは指定できません");
    }
    if (!result_.board)
      return Error("--bridge には --board ID (Arduinoのボード) を指定してください");
    if (!sketch.baud) {
      return Error("--bridge には --baud N (コントローラーの通信速度) を指定してください");
    }
    // The empty port says that none was given. The false says that no option of a motion was,
    // which is certain here because such options have been refused above.
    if (topic_ == Subcommand::kUpload) return UploadArguments{result_, port_.value_or(""), false};
    return result_;
  }

  /// --choose serial|pins MAP, --choose-port PORT, --sequence ORDER and --once.
  std::optional<ParsedArguments> HandleLibraryOption(const Token& token, bool& handled) {
    LibraryArguments& library = result_.library;
    handled = token.name == "--choose" || token.name == "--choose-port" ||
              token.name == "--sequence" || token.name == "--once";
    if (!handled) return std::nullopt;
    // Any of the four options asks for a library, even with one file: LibraryError and Parse look
    // at asked as well as at the number of files.
    library.asked = true;
    if (token.name == "--once") {
      library.once = true;
      // once is set although the value may be refused. That has no effect, because an error ends
      // the parse and result_ is not handed out.
      return RefuseValue(token);
    }
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string text(std::get<std::string_view>(value));
    if (token.name == "--choose-port") {
      if (!IsSerialPortName(text)) {
        return Error(
            "--choose-port には Serial, Serial1, Serial2, Serial3 のどれかを指定してください: " +
            text);
      }
      library.commandPort = text;
    } else if (token.name == "--sequence") {
      // The method is that of whichever option came last, --choose or --sequence. sequenceGiven_
      // and chooseGiven_ remember that both came, which LibraryError then refuses.
      library.method = LibraryArguments::Method::kSequence;
      library.sequence = text;
      sequenceGiven_ = true;
    } else if (text == "pins") {
      // This value is followed by a second: after --choose pins, or --choose=pins, the next
      // argument is the map, whatever it looks like. It does not pass through ReadToken, so the
      // '=' in 2=bow,3=walk splits nothing.
      auto map = cursor_.TakeValue();
      if (!map)
        return Error(
            "--choose pins にはボタンのピンとモーション (2=bow,3=walk) を指定してください");
      library.method = LibraryArguments::Method::kPins;
      library.pins = std::string(*map);
      chooseGiven_ = true;
    } else if (text == "serial") {
      library.method = LibraryArguments::Method::kSerial;
      chooseGiven_ = true;
    } else {
      return Error("--choose には serial か pins MAP を指定してください: " + text);
    }
    return std::nullopt;
  }

  /// What the library's options, and several files, cannot take.
  std::optional<UsageError> LibraryError() const {
    const LibraryArguments& library = result_.library;
    if (chooseGiven_ && sequenceGiven_) {
      return Error("--choose と --sequence はどちらか一方だけ指定してください");
    }
    if (library.once && library.method != LibraryArguments::Method::kSequence) {
      return Error("--once は --sequence と一緒に指定してください");
    }
    // The command port is the one on which a sketch listens for the chosen motion, so buttons and
    // a fixed sequence have no use for it. --choose-port without --choose passes as long as
    // LibraryArguments starts with kSerial, the default that the usage names.
    if (library.commandPort && library.method != LibraryArguments::Method::kSerial) {
      return Error("--choose-port は --choose serial のときだけ指定できます");
    }
    // One file with an option of the library counts as a library, so --choose serial with "-" is
    // refused although it is a single operand. All operands are searched, since "-" may stand in
    // any place: walk.msf - is refused like - walk.msf.
    const bool isLibrary = library.asked || !result_.moreFiles.empty();
    if (isLibrary && std::ranges::find(operands_, "-") != operands_.end()) {
      return Error("標準入力 (-) は一つのモーションを変換するときだけ指定できます");
    }
    return std::nullopt;
  }

  ParsedArguments UploadResult() {
    const SketchOptions& sketch = result_.sketch;
    // The baud rate counts as an option of a motion, because a finished sketch sets its own in its
    // code.
    const bool motionOptions = sketch.baud || result_.mode != ConversionMode::kWired || noRobot_ ||
                               robotFolder_ || sketch.flash || !sketch.prefix.empty() ||
                               result_.serial || result_.library.asked;
    // One operand and nothing of a motion may be a sketch of the user's own, which upload tells
    // apart once it can look (IsSketchPath).
    if (!result_.sketch.baud && (motionOptions || !result_.moreFiles.empty() ||
                                 result_.file == "-" || HasMotionExtension(result_.file))) {
      // upload --board uno walk.msf ends here, and so does a walk with --flash. upload --board uno
      // walk goes on without a rate, because walk may be the folder of a sketch.
      return Error("--baud N (スケッチの通信速度) を指定してください");
    }
    // The rate is among motionOptions, so blink.ino with --baud 9600 is refused here, while
    // blink.ino with --board and --port alone passes this check and the one above.
    if (motionOptions && EndsWithIno(result_.file)) {
      return Error(
          ".ino のスケッチはそのまま書き込むので、--board、--port、--core のほかのオプションは"
          "指定できません");
    }
    result_.sketch.sketch = true;
    // Options of a motion without a rate have been refused, and a rate makes motionOptions true,
    // so the last value is true exactly when --baud was given. With false it is still open whether
    // the operand is a sketch.
    return UploadArguments{result_, port_.value_or(""), motionOptions};
  }

  // Folds A to Z in text but not in ending, which must therefore be given in lower case: WALK.MSF
  // ends with .msf, while an ending written .MSF would match nothing. Other bytes, such as those
  // of a Japanese name in UTF-8, are compared as they are.
  static bool EndsWith(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
      // Counts from where the ending would begin: for walk.msf, 8 characters, and .msf, 4, i = 0
      // looks at index 4, the dot.
      char c = text[text.size() - ending.size() + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != ending[i]) return false;
    }
    return true;
  }
  static bool HasMotionExtension(std::string_view file) { return EndsWith(file, ".msf"); }
  static bool EndsWithIno(std::string_view file) { return EndsWith(file, ".ino"); }

  std::optional<ParsedArguments> HandleSerial(const Token& token) {
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view text = std::get<std::string_view>(value);
    if (!IsSerialPortName(text)) {
      return Error("--serial には Serial, Serial1, Serial2, Serial3 のどれかを指定してください: " +
                   std::string(text));
    }
    // Stored twice: the sketch gets its port, and result_.serial records that the option was given
    // at all, which BridgeResult and UploadResult ask.
    result_.serial = std::string(text);
    result_.sketch.serialPort = std::string(text);
    return std::nullopt;
  }

  std::optional<ParsedArguments> HandleBaud(const Token& token) {
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view text = std::get<std::string_view>(value);
    // A bad rate leaves baud empty too, but it returns an error at once, so after Run an empty
    // baud means that --baud was not given.
    result_.sketch.baud = ParseBaud(text);
    if (!result_.sketch.baud) {
      return Error("--baud には正の整数を指定してください: " + std::string(text));
    }
    return std::nullopt;
  }

  std::optional<ParsedArguments> HandlePrefix(const Token& token) {
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view text = std::get<std::string_view>(value);
    // The prefix goes in front of the names of arrays in the sketch's code, so a text that cannot
    // begin such a name has to be stopped here.
    if (!IsSketchIdentifier(text)) {
      return Error("--prefix には英字か _ で始まり英数字と _ だけからなる名前を指定してください: " +
                   std::string(text));
    }
    result_.sketch.prefix = std::string(text);
    return std::nullopt;
  }

  ConvertArguments result_;
  // Kept outside result_, which is handed out for convert as well, where there is no port;
  // UploadResult and BridgeResult put it into UploadArguments.
  std::optional<std::string> port_;
  bool chooseGiven_ = false;
  bool sequenceGiven_ = false;
};

// check: a board, a core and --flash to compare with, and one folder. Whether the folder exists is
// not looked at here.
class CheckParser : public SubcommandParser {
 public:
  explicit CheckParser(const std::vector<std::string>& arguments)
      : SubcommandParser(arguments, Subcommand::kCheck) {}

  ParsedArguments Parse() {
    if (auto stop = Run()) return *stop;
    auto folder = SingleOperand("ロボットのフォルダ");
    if (auto* error = std::get_if<UsageError>(&folder)) return *error;
    result_.folder = std::get<std::string>(folder);
    return result_;
  }

 protected:
  std::optional<ParsedArguments> HandleOption(const Token& token) override {
    if (token.name == "--flash") {
      if (auto error = RefuseValue(token)) return error;
      result_.flash = true;
      return std::nullopt;
    }
    if (std::optional<ParsedArguments> stop; HandleCore(token, result_.core, stop)) return stop;
    // What passes this line is --board or --fqbn, so the rest reads a board's name without asking
    // again.
    if (!IsBoardOption(token.name)) return UnknownOption(token.name, topic_);
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view name = std::get<std::string_view>(value);
    if (name.empty()) return Error("オプション " + std::string(token.name) + " には値が必要です");
    result_.board = std::string(name);
    return std::nullopt;
  }

 private:
  CheckArguments result_;
};

// timing: one motion with its calibration, and any number of charts to write beside the table.
class TimingParser : public SubcommandParser {
 public:
  explicit TimingParser(const std::vector<std::string>& arguments)
      : SubcommandParser(arguments, Subcommand::kTiming) {}

  ParsedArguments Parse() {
    if (auto stop = Run()) return *stop;
    auto file = SingleOperand("モーションファイル (または -) ");
    if (auto* error = std::get_if<UsageError>(&file)) return *error;
    result_.file = std::get<std::string>(file);
    // Comes after the operand, because Calibration has to know whether the motion is read from
    // standard input.
    auto calibration = Calibration(result_.file);
    if (auto* error = std::get_if<UsageError>(&calibration)) return *error;
    result_.calibration = std::get<CalibrationSource>(calibration);
    return result_;
  }

 protected:
  std::optional<ParsedArguments> HandleOption(const Token& token) override {
    bool handled = false;
    if (auto stop = HandleCalibration(token, handled); stop || handled) return stop;
    if (token.name != "--svg" && token.name != "--png") return UnknownOption(token.name, topic_);
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view path = std::get<std::string_view>(value);
    if (path.empty()) return Error("オプション " + std::string(token.name) + " には値が必要です");
    const ChartFormat format = token.name == "--svg" ? ChartFormat::kSvg : ChartFormat::kPng;
    // Added to the list instead of replacing an earlier one: --svg a.svg --png b.png --svg c.svg
    // asks for three charts, in this order.
    result_.charts.push_back(ChartRequest{format, std::string(path)});
    return std::nullopt;
  }

 private:
  TimingArguments result_;
};

/// boards and ports: --json and --core, and no operands.
template <typename ListingArguments>
class ListingParser : public SubcommandParser {
 public:
  // The subcommand is passed beside the template argument, since the type alone does not tell
  // which topic the errors and the help request carry. The caller has to pair the two rightly.
  ListingParser(const std::vector<std::string>& arguments, Subcommand subcommand)
      : SubcommandParser(arguments, subcommand) {}

  ParsedArguments Parse() {
    if (auto stop = Run()) return *stop;
    if (!operands_.empty()) return Error("引数は要りません: " + operands_.front());
    return result_;
  }

 protected:
  std::optional<ParsedArguments> HandleOption(const Token& token) override {
    // The template needs two members of ListingArguments, core here and json below; another
    // listing with both could use it unchanged.
    if (std::optional<ParsedArguments> stop; HandleCore(token, result_.core, stop)) return stop;
    if (token.name != "--json") return UnknownOption(token.name, topic_);
    if (auto error = RefuseValue(token)) return error;
    result_.json = true;
    return std::nullopt;
  }

 private:
  ListingArguments result_;
};

// play: one motion, its calibration and mode, and the port, rate and delay to send it with.
class PlayParser : public SubcommandParser {
 public:
  explicit PlayParser(const std::vector<std::string>& arguments)
      : SubcommandParser(arguments, Subcommand::kPlay) {}

  ParsedArguments Parse() {
    if (auto stop = Run()) return *stop;
    auto file = SingleOperand("再生するファイル (または -) ");
    if (auto* error = std::get_if<UsageError>(&file)) return *error;
    result_.file = std::get<std::string>(file);
    auto calibration = Calibration(result_.file);
    if (auto* error = std::get_if<UsageError>(&calibration)) return *error;
    result_.calibration = std::get<CalibrationSource>(calibration);
    // Without --port, the port of the one board plugged in (ChoosePluggedPort).
    if (result_.baud == 0) return Error("--baud N (通信速度) を指定してください");
    return result_;
  }

 protected:
  std::optional<ParsedArguments> HandleOption(const Token& token) override {
    bool handled = false;
    if (auto stop = HandleCalibration(token, handled); stop || handled) return stop;
    if (auto stop =
            HandlePortOptions(token, result_.port, result_.baud, result_.startDelayMs, handled);
        stop || handled) {
      return stop;
    }
    // Behind the two shared handlers --wireless is the one option left, so any other name is
    // unknown.
    if (token.name != "--wireless") return UnknownOption(token.name, topic_);
    if (auto error = RefuseValue(token)) return error;
    result_.mode = ConversionMode::kWireless;
    return std::nullopt;
  }

 private:
  PlayArguments result_;
};

/// pose: play's options and --dry-run, then the file and the line.
class PoseParser : public SubcommandParser {
 public:
  explicit PoseParser(const std::vector<std::string>& arguments)
      : SubcommandParser(arguments, Subcommand::kPose) {}

  ParsedArguments Parse() {
    if (auto stop = Run()) return *stop;
    // SingleOperand does not fit, as pose takes two operands in a fixed order, the file and then
    // the line. Too many are refused on their own so that the message can quote the first one too
    // much: for walk.msf 3 4 it is 4.
    if (operands_.size() < 2) {
      return Error("モーションのファイル (または -) と行番号を指定してください");
    }
    if (operands_.size() > 2) return Error("引数が多すぎます: " + operands_[2]);
    result_.file = operands_[0];
    const std::optional<int> line = ParseLineIndex(operands_[1]);
    if (!line) {
      return Error("行番号には 0 から 32766 までの整数を指定してください: " + operands_[1]);
    }
    result_.lineIndex = *line;
    auto calibration = Calibration(result_.file);
    if (auto* error = std::get_if<UsageError>(&calibration)) return *error;
    result_.calibration = std::get<CalibrationSource>(calibration);
    // Nothing is sent with --dry-run, so the port and the rate may be missing. If they are given
    // all the same, HandlePortOptions has already checked them.
    if (!result_.dryRun) {
      if (auto error = RequirePort(result_.port, result_.baud)) return *error;
    }
    return result_;
  }

 protected:
  std::optional<ParsedArguments> HandleOption(const Token& token) override {
    bool handled = false;
    if (auto stop = HandleCalibration(token, handled); stop || handled) return stop;
    if (auto stop =
            HandlePortOptions(token, result_.port, result_.baud, result_.startDelayMs, handled);
        stop || handled) {
      return stop;
    }
    // Both names that pass are switches, so one RefuseValue serves them and the two lines behind
    // it tell them apart.
    if (token.name != "--wireless" && token.name != "--dry-run") {
      return UnknownOption(token.name, topic_);
    }
    if (auto error = RefuseValue(token)) return error;
    if (token.name == "--wireless") result_.mode = ConversionMode::kWireless;
    if (token.name == "--dry-run") result_.dryRun = true;
    return std::nullopt;
  }

 private:
  /// A line index a script may hold: 0 to 32766, digits only.
  static std::optional<int> ParseLineIndex(std::string_view text) {
    constexpr int kLastLine = 32766;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > kLastLine ||
        text.front() == '-' || text.front() == '+') {
      return std::nullopt;
    }
    return value;
  }

  PoseArguments result_;
};

/// monitor: --port (or -p), --baud and --line-end, and no operands.
class MonitorParser : public SubcommandParser {
 public:
  explicit MonitorParser(const std::vector<std::string>& arguments)
      : SubcommandParser(arguments, Subcommand::kMonitor) {}

  ParsedArguments Parse() {
    if (auto stop = Run()) return *stop;
    if (!operands_.empty()) return Error("引数は要りません: " + operands_.front());
    return result_;
  }

 protected:
  std::optional<ParsedArguments> HandleOption(const Token& token) override {
    bool handled = false;
    // HandlePortOptions needs a place to store the delay. monitor has none, so this one stays 0
    // and is dropped.
    int64_t noStartDelay = 0;
    // Without this test the shared handler would accept --start-delay and its value would be lost.
    // Kept away from it, the option runs on to UnknownOption.
    if (token.name != "--start-delay") {
      if (auto stop = HandlePortOptions(token, result_.port, result_.baud, noStartDelay, handled);
          stop || handled) {
        return stop;
      }
    }
    if (token.name != "--line-end") return UnknownOption(token.name, topic_);
    auto value = Value(token);
    if (auto* error = std::get_if<UsageError>(&value)) return *error;
    const std::string_view text = std::get<std::string_view>(value);
    // The names are compared exactly, in lower case. A text that is not in the table, an empty one
    // included, ends at the error below, which lists them all.
    constexpr std::pair<std::string_view, LineEnd> kLineEnds[] = {{"lf", LineEnd::kLf},
                                                                  {"cr", LineEnd::kCr},
                                                                  {"crlf", LineEnd::kCrLf},
                                                                  {"none", LineEnd::kNone}};
    for (const auto& [name, lineEnd] : kLineEnds) {
      if (text == name) {
        result_.lineEnd = lineEnd;
        return std::nullopt;
      }
    }
    return Error("--line-end には lf、cr、crlf、none のどれかを指定してください: " +
                 std::string(text));
  }

 private:
  MonitorArguments result_;
};

/// The subcommand that the command line calls name, or nothing.
std::optional<Subcommand> SubcommandNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    Subcommand subcommand;
  };
  // The names as they are typed, compared exactly and with regard to case. help is not among them,
  // as ParseArguments tests for it before. kNone has no entry either: an unknown name gives
  // nothing, not kNone.
  constexpr Named kSubcommands[] = {
      {"convert", Subcommand::kConvert}, {"check", Subcommand::kCheck},
      {"timing", Subcommand::kTiming},   {"upload", Subcommand::kUpload},
      {"boards", Subcommand::kBoards},   {"play", Subcommand::kPlay},
      {"pose", Subcommand::kPose},       {"ports", Subcommand::kPorts},
      {"monitor", Subcommand::kMonitor},
  };
  for (const Named& named : kSubcommands) {
    if (named.name == name) return named.subcommand;
  }
  return std::nullopt;
}

// The topic is kNone, as there is no subcommand whose usage the error could belong to.
UsageError UnknownSubcommand(std::string_view name) {
  return UsageError{"不明なサブコマンドです: " + std::string(name), Subcommand::kNone};
}

/// `help` alone is the program's help; `help SUBCOMMAND` is that subcommand's.
ParsedArguments ParseHelp(const std::vector<std::string>& arguments) {
  // The first argument is the word help itself. What stands behind the topic is not looked at:
  // help convert x gives the same as help convert.
  if (arguments.size() < 2) return HelpRequest{};
  const auto topic = SubcommandNamed(arguments[1]);
  if (!topic) return UnknownSubcommand(arguments[1]);
  return HelpRequest{*topic};
}

}  // namespace

// The list does not hold the program's own name. The words for help and the version that are
// tested here count in the first place alone: convert --version goes to ConvertParser, which does
// not know that option.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return UsageError{"サブコマンドを指定してください", Subcommand::kNone};
  const std::string_view first = arguments.front();
  if (first == "--help" || first == "-h") return HelpRequest{};
  if (first == "help") return ParseHelp(arguments);
  if (first == "--version" || first == "-V") return VersionRequest{};
  // The parsers are temporaries, made for one Parse: operands and settings gather in them during
  // Run, so a second call would start from the remains of the first.
  if (const auto subcommand = SubcommandNamed(first)) {
    switch (*subcommand) {
      case Subcommand::kConvert:
      case Subcommand::kUpload:
        // One class serves both subcommands; the topic passed here switches the options it takes
        // and the checks it makes.
        return ConvertParser(arguments, *subcommand).Parse();
      case Subcommand::kBoards:
        return ListingParser<BoardsArguments>(arguments, Subcommand::kBoards).Parse();
      case Subcommand::kCheck:
        return CheckParser(arguments).Parse();
      case Subcommand::kTiming:
        return TimingParser(arguments).Parse();
      case Subcommand::kPlay:
        return PlayParser(arguments).Parse();
      case Subcommand::kPose:
        return PoseParser(arguments).Parse();
      case Subcommand::kPorts:
        return ListingParser<PortsArguments>(arguments, Subcommand::kPorts).Parse();
      case Subcommand::kMonitor:
        return MonitorParser(arguments).Parse();
      // SubcommandNamed does not return kNone. The case completes the switch, and would lead to
      // the errors below.
      case Subcommand::kNone:
        break;
    }
  }
  // So --verbose is reported as an unknown option and foo as an unknown subcommand. A lone "-"
  // counts as an option here, unlike in ReadToken, because an operand cannot stand in the place of
  // the subcommand.
  if (first.starts_with("-")) return UnknownOption(first, Subcommand::kNone);
  return UnknownSubcommand(first);
}

namespace {

/// The timing usage without --svg, for a build that cannot write SVG charts.
std::string WithoutSvgCharts(std::string text) {
  // Both pieces have to equal the text of kTimingUsage byte for byte; one that is not found
  // changes nothing and gives no sign. The first piece takes its leading blank along, so a single
  // one remains: "--no-robot] [--svg OUT] [--png OUT]" becomes "--no-robot] [--png OUT]".
  for (const std::string_view part :
       {std::string_view(" [--svg OUT]"),
        std::string_view("  --svg OUT      タイミングのグラフを SVG 形式で OUT に書き出す\n")}) {
    const std::size_t at = text.find(part);
    if (at != std::string::npos) text.erase(at, part.size());
  }
  return text;
}

std::string UsageTextAsWritten(Subcommand topic) {
  switch (topic) {
    case Subcommand::kConvert:
      return std::string(kConvertUsage);
    case Subcommand::kCheck:
      return std::string(kCheckUsage);
    case Subcommand::kTiming:
      // The one text that depends on what the build can do. TimingParser does not ask this and
      // takes --svg either way.
      return CanWriteSvgCharts() ? std::string(kTimingUsage)
                                 : WithoutSvgCharts(std::string(kTimingUsage));
    case Subcommand::kUpload:
      return std::string(kUploadUsage);
    case Subcommand::kBoards:
      return std::string(kBoardsUsage);
    case Subcommand::kPlay:
      return std::string(kPlayUsage);
    case Subcommand::kPose:
      return std::string(kPoseUsage);
    case Subcommand::kPorts:
      return std::string(kPortsUsage);
    case Subcommand::kMonitor:
      return std::string(kMonitorUsage);
    case Subcommand::kNone:
      // Leaves the switch for the program's own text, which is thus also the answer for a value
      // without a case.
      break;
  }
  return std::string(kProgramUsage);
}

}  // namespace

// The text is chosen, and the lines on SVG cut from it, before UsageForThisSystem gets it.
// WithoutSvgCharts thus searches the wording of the constant itself, not one that has already been
// adapted.
std::string UsageText(Subcommand topic) {
  return UsageForThisSystem(UsageTextAsWritten(topic));
}

}  // namespace kanbelogen
