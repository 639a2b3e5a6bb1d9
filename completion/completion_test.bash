# Completes command lines in an interactive bash, as a user pressing Tab would: the build is
# installed into a scratch prefix, bash-completion's loader finds the completion there (through
# XDG_DATA_DIRS, as it finds a package's under /usr/share), and each case checks the words that
# the completion offers (COMPREPLY).
# Environment: CMAKE, BUILD_DIR, SCRATCH, BASH_COMPLETION_SCRIPT, COMPLETION_DIR (below the prefix).
set -u
failures=0
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

rm -rf "$SCRATCH"
mkdir -p "$SCRATCH"
prefix=$SCRATCH/prefix
"$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" >"$SCRATCH/install.log" 2>&1 ||
    { cat "$SCRATCH/install.log"; exit 1; }
[[ -f $prefix/$COMPLETION_DIR/kanbelogen ]] ||
    { echo "the installation has no $COMPLETION_DIR/kanbelogen"; exit 1; }

export PATH=$prefix/bin:$PATH
export XDG_DATA_DIRS=$prefix/share
export BASH_COMPLETION_USER_DIR=$SCRATCH/no-user-completions
# shellcheck source=/dev/null
. "$BASH_COMPLETION_SCRIPT"
[[ $- == *i* ]] || { echo "bash is not interactive"; exit 1; }

# What pressing Tab on an empty word after the command does: load the command's completion.
_completion_loader kanbelogen
spec=$(complete -p kanbelogen 2>/dev/null)
[[ $spec =~ -F\ ([^ ]+) ]] || { echo "no completion function for kanbelogen: $spec"; exit 1; }
function=${BASH_REMATCH[1]}

# Prints the sorted words offered for the words given, the last being the one completed.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    # bash splits "--board=n" into the words --board, = and n, and "nano:c" into nano, : and c;
    # the line keeps no spaces there.
    local i
    COMP_LINE=${COMP_WORDS[0]}
    for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
        [[ ${COMP_WORDS[i]} == [=:] || ${COMP_WORDS[i - 1]} == [=:] ]] || COMP_LINE+=" "
        COMP_LINE+=${COMP_WORDS[i]}
    done
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" kanbelogen "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

# expect_all WORDS... :: EXPECTED...: every expected word is offered.
expect_all() {
    local -a line=()
    while [[ $1 != "::" ]]; do line+=("$1"); shift; done
    shift
    local got word
    got=$(offered "${line[@]}")
    for word in "$@"; do
        grep -qxF -- "$word" <<<"$got" ||
            fail "\`${line[*]}<Tab>\` does not offer $word; it offers: $(tr '\n' ' ' <<<"$got")"
    done
}

# expect_exactly WORDS... :: EXPECTED...: exactly these words are offered.
expect_exactly() {
    local -a line=()
    while [[ $1 != "::" ]]; do line+=("$1"); shift; done
    shift
    local got want
    got=$(offered "${line[@]}" | tr '\n' ' ')
    want=$(printf '%s\n' "$@" | LC_ALL=C sort | tr '\n' ' ')
    [[ $got == "$want" ]] ||
        fail "\`${line[*]}<Tab>\` offers \"$got\", expected \"$want\""
}

# Subcommands and options, in an empty folder: a program that takes a folder as its operand
# offers the folders and motion files beside the subcommands.
mkdir -p "$SCRATCH/empty"
cd "$SCRATCH/empty" || exit 1
expect_all kanbelogen '' :: convert check timing pose help
expect_exactly kanbelogen co :: convert
expect_exactly kanbelogen --v :: --version
expect_all kanbelogen - :: --help --version -V
expect_all kanbelogen help '' :: check convert timing
expect_exactly kanbelogen help co :: convert
expect_all kanbelogen convert -- :: --wireless --robot --no-robot --sketch --baud --prefix --flash \
    --board --serial --choose --choose-port --sequence --once --core --output-dir --name --force
expect_all kanbelogen check -- :: --board --fqbn --flash
expect_all kanbelogen upload - :: --board --fqbn --port -p --baud
expect_all kanbelogen boards -- :: --json --core
expect_exactly kanbelogen ports -- :: --core --json
expect_exactly kanbelogen po :: pose ports
expect_exactly kanbelogen monitor -- :: --baud --line-end --port
expect_exactly kanbelogen m :: monitor
expect_all kanbelogen timing --no-robot -- :: --robot --svg --png
expect_all kanbelogen pose -- :: --port --baud --wireless --robot --no-robot --start-delay \
    --dry-run
expect_exactly kanbelogen check --wi ::
expect_exactly kanbelogen frobnicate -- ::

# Option values. The boards are those of the installed core, here a small one of the test's own.
core=$SCRATCH/core
mkdir -p "$core"
printf '%s\n' 'uno.name=Arduino UNO' 'uno.build.mcu=atmega328p' 'nano.name=Arduino Nano' \
    'nano.menu.cpu.atmega328=ATmega328P' 'nano.menu.cpu.atmega168=ATmega168' \
    'mega.name=Arduino Mega' >"$core/boards.txt"
: >"$core/platform.txt"
export KANBELOGEN_ARDUINO_AVR=$core
expect_exactly kanbelogen check --board '' :: uno nano nano:cpu=atmega328 nano:cpu=atmega168 mega
expect_exactly kanbelogen check --board = n :: nano nano:cpu=atmega328 nano:cpu=atmega168
expect_exactly kanbelogen convert --board nano : c :: cpu=atmega328 cpu=atmega168
expect_exactly kanbelogen convert --board nano : cpu = atmega1 :: atmega168
expect_exactly kanbelogen upload --fqbn n :: nano nano:cpu=atmega328 nano:cpu=atmega168
# The core's own form, once the word starts with it: bash replaces what follows the last ":".
expect_exactly kanbelogen check --board arduino : avr : n :: nano nano:cpu=atmega328 \
    nano:cpu=atmega168
export KANBELOGEN_ARDUINO_AVR=$SCRATCH/no-core
expect_exactly kanbelogen check --board '' :: uno nano mega leonardo
unset KANBELOGEN_ARDUINO_AVR
expect_exactly kanbelogen convert --serial '' :: Serial Serial1 Serial2 Serial3
expect_exactly kanbelogen convert --choose-port '' :: Serial Serial1 Serial2 Serial3
expect_exactly kanbelogen convert --choose '' :: serial pins
expect_exactly kanbelogen monitor --line-end '' :: lf cr crlf none
expect_exactly kanbelogen monitor --baud 5 :: 57600 500000
# Serial devices are the machine's own: whatever it has, no pattern stands in for them.
if offered kanbelogen upload --port /dev/ | grep -q '[*?]'; then
    fail "\`kanbelogen upload --port /dev/<Tab>\` offers a pattern: $(offered kanbelogen upload --port /dev/ | tr '\n' ' ')"
fi
rates=(115200 9600 57600 38400 19200 300 600 1200 2400 4800 14400 28800 31250 76800 250000
    500000 1000000 2000000)
expect_exactly kanbelogen convert --baud '' :: "${rates[@]}"
expect_exactly kanbelogen play --baud 1 :: 115200 19200 1200 14400 1000000
# The common rates come first, as offered.
COMP_WORDS=(kanbelogen upload --baud '') COMP_CWORD=3 COMP_LINE='kanbelogen upload --baud '
COMP_POINT=${#COMP_LINE} COMPREPLY=()
"$function" kanbelogen '' --baud
[[ "${COMPREPLY[*]}" == "${rates[*]}" ]] ||
    fail "\`kanbelogen upload --baud <Tab>\` offers the rates in the order ${COMPREPLY[*]}"
# -p is --port's other name: it takes a serial device too.
if offered kanbelogen play -p /dev/ | grep -q '[*?]'; then
    fail "\`kanbelogen play -p /dev/<Tab>\` offers a pattern"
fi

# Operands and file values, in a folder of its own.
mkdir -p "$SCRATCH/robot/sub folder" "$SCRATCH/robot/more"
touch "$SCRATCH/robot/wave.msf" "$SCRATCH/robot/BOW.MSF" "$SCRATCH/robot/notes.txt"
cd "$SCRATCH/robot" || exit 1
expect_exactly kanbelogen convert '' :: BOW.MSF wave.msf 'sub folder' more
expect_exactly kanbelogen convert --wireless w :: wave.msf
expect_exactly kanbelogen check '' :: 'sub folder' more
expect_exactly kanbelogen convert --robot '' :: 'sub folder' more
expect_exactly kanbelogen convert --sketch --output-dir '' :: 'sub folder' more
expect_exactly kanbelogen boards --core '' :: 'sub folder' more
expect_exactly kanbelogen timing --svg '' :: BOW.MSF wave.msf notes.txt 'sub folder' more
expect_exactly kanbelogen timing --svg out.svg n ::
expect_exactly kanbelogen w :: wave.msf
expect_all kanbelogen '' :: convert BOW.MSF wave.msf 'sub folder' more

# Usages that the program may grow, from a stand-in that prints them: a program that opens a
# folder or a motion file given to it, and a subcommand with a second form of usage whose last
# word is no operand.
stub=$SCRATCH/stub
mkdir -p "$stub"
cat >"$stub/kanbelogen" <<'STUB'
#!/bin/sh
case "$1" in
--help)
    printf '%s\n' '使い方: kanbelogen [<フォルダ> | <モーションファイル> | <サブコマンド> [引数]]' \
        '' 'サブコマンド:' '  convert   変換する' ;;
convert)
    printf '%s\n' '使い方: kanbelogen convert [--wireless] FILE|-' \
        '       kanbelogen convert --bridge --board ID --baud N' '  変換する' ;;
esac
STUB
chmod +x "$stub/kanbelogen"
PATH=$stub:$PATH
expect_exactly kanbelogen '' :: convert BOW.MSF wave.msf 'sub folder' more
expect_exactly kanbelogen convert '' :: BOW.MSF wave.msf 'sub folder' more
expect_exactly kanbelogen convert --bridge --board '' :: uno nano mega leonardo

if ((failures > 0)); then
    printf '%d completion case(s) failed\n' "$failures"
    exit 1
fi
echo "bash completes kanbelogen's subcommands, options and values"
