# Completes command lines in an interactive zsh, as a user pressing Tab would: the build is
# installed into a scratch prefix, a zsh on a pseudo-terminal finds the completion there through
# its fpath (as it finds a package's in the vendor folder) after compinit, and each case checks
# the words that the completion offers. The offered words are caught by a compadd that writes
# them to a file before it adds them.
# Environment: CMAKE, BUILD_DIR, SCRATCH, COMPLETION_DIR (below the prefix), ZSH.
zmodload zsh/zpty || { print "zsh has no zpty module"; exit 1 }
setopt extended_glob
integer failures=0
fail() {
  print -r -- "FAIL: $*"
  (( failures++ ))
}

rm -rf -- $SCRATCH
mkdir -p -- $SCRATCH
prefix=$SCRATCH/prefix
$CMAKE --install $BUILD_DIR --prefix $prefix >$SCRATCH/install.log 2>&1 ||
  { cat $SCRATCH/install.log; exit 1 }
[[ -f $prefix/$COMPLETION_DIR/_kanbelogen ]] ||
  { print "the installation has no $COMPLETION_DIR/_kanbelogen"; exit 1 }

# What the zsh under test runs first: its completion system, with the installed function first in
# fpath, and a compadd that records what it is asked to add.
setup=$SCRATCH/setup.zsh
cat >$setup <<'SETUP'
PS1='' PROMPT='' RPROMPT='' PROMPT_EOL_MARK=''
unsetopt beep
fpath=($TEST_FUNCTIONS $fpath)
autoload -Uz compinit && compinit -u -D
zstyle ':completion:*' completer _complete
compadd() {
  # Calls that only fill an array or test matches add nothing.
  if [[ ${@[1,(i)(-|--)]} == *-([OAD])(| *) ]]; then
    builtin compadd "$@"
    return
  fi
  local -a hits prefix_option
  builtin compadd -A hits "$@"
  zparseopts -E -a prefix_option p:
  local hit
  for hit in $hits; do
    # File names come quoted for the command line; the test compares the names themselves.
    print -r -- "${prefix_option[2]}${(Q)hit}" >>$TEST_CANDIDATES
  done
  builtin compadd "$@"
}
_test_completion_done() { : >$TEST_DONE }
_test_complete() {
  comppostfuncs=(_test_completion_done)
  zle complete-word
}
zle -N _test_complete
bindkey '^I' _test_complete
SETUP

# Prints the sorted words offered for the command line $1, completed at its end.
offered() {
  local candidates=$SCRATCH/candidates done=$SCRATCH/done
  rm -f -- $candidates $done
  : >$candidates
  zpty kanbelogen_zsh env TEST_FUNCTIONS=$prefix/$COMPLETION_DIR TEST_CANDIDATES=$candidates \
    TEST_DONE=$done $ZSH -f -i
  zpty -w kanbelogen_zsh "source ${(q)setup}"
  zpty -w -n kanbelogen_zsh "$1"$'\t'
  integer waited=0
  while (( waited++ < 200 )) && [[ ! -e $done ]]; do
    sleep 0.05
  done
  [[ -e $done ]] || print -r -- "(no completion ended for \`$1<Tab>\`)" >>$candidates
  zpty -d kanbelogen_zsh
  LC_ALL=C sort -u $candidates
}

# expect_all LINE EXPECTED...: every expected word is offered.
expect_all() {
  local line=$1 got word
  shift
  got=$(offered $line)
  for word in "$@"; do
    [[ ${${(f)got}[(Ie)$word]} -gt 0 ]] ||
      fail "\`$line<Tab>\` does not offer $word; it offers: ${(f)got}"
  done
}

# expect_exactly LINE EXPECTED...: exactly these words are offered.
expect_exactly() {
  local line=$1 got want
  shift
  got=${(j: :)${(f)"$(offered $line)"}}
  want=${(j: :)${(f)"$(print -rl -- "$@" | LC_ALL=C sort -u)"}}
  [[ $got == $want ]] || fail "\`$line<Tab>\` offers \"$got\", expected \"$want\""
}

export PATH=$prefix/bin:$PATH

# Subcommands and options, in an empty folder.
mkdir -p $SCRATCH/empty
cd $SCRATCH/empty || exit 1
expect_all 'kanbelogen ' convert check timing pose help
expect_exactly 'kanbelogen co' convert
expect_exactly 'kanbelogen --v' --version
expect_all 'kanbelogen -' --help --version -V
expect_all 'kanbelogen help ' check convert timing
expect_exactly 'kanbelogen help co' convert
expect_all 'kanbelogen convert --' --wireless --robot --no-robot --sketch --baud --prefix --flash \
  --board --serial --choose --choose-port --sequence --once --core --output-dir --name --force
expect_all 'kanbelogen check --' --board --fqbn --flash
expect_all 'kanbelogen upload -' --board --fqbn --port -p --baud
expect_all 'kanbelogen boards --' --json --core
expect_exactly 'kanbelogen ports --' --core --json
expect_exactly 'kanbelogen po' pose ports
expect_exactly 'kanbelogen monitor --' --baud --line-end --port
expect_exactly 'kanbelogen m' monitor
expect_all 'kanbelogen timing --no-robot --' --robot --svg --png
expect_all 'kanbelogen pose --' --port --baud --wireless --robot --no-robot --start-delay \
  --dry-run
expect_exactly 'kanbelogen check --wi'
expect_exactly 'kanbelogen frobnicate --'

# Option values. The boards are those of the installed core, here a small one of the test's own.
core=$SCRATCH/core
mkdir -p $core
print -rl -- 'uno.name=Arduino UNO' 'uno.build.mcu=atmega328p' 'nano.name=Arduino Nano' \
  'nano.menu.cpu.atmega328=ATmega328P' 'nano.menu.cpu.atmega168=ATmega168' \
  'mega.name=Arduino Mega' >$core/boards.txt
: >$core/platform.txt
export KANBELOGEN_ARDUINO_AVR=$core
expect_exactly 'kanbelogen check --board ' uno nano nano:cpu=atmega328 nano:cpu=atmega168 mega
expect_exactly 'kanbelogen check --board=n' nano nano:cpu=atmega328 nano:cpu=atmega168
expect_exactly 'kanbelogen convert --board nano:c' nano:cpu=atmega328 nano:cpu=atmega168
expect_exactly 'kanbelogen upload --fqbn n' nano nano:cpu=atmega328 nano:cpu=atmega168
expect_exactly 'kanbelogen check --board arduino:avr:n' arduino:avr:nano \
  arduino:avr:nano:cpu=atmega328 arduino:avr:nano:cpu=atmega168
export KANBELOGEN_ARDUINO_AVR=$SCRATCH/no-core
expect_exactly 'kanbelogen check --board ' uno nano mega leonardo
unset KANBELOGEN_ARDUINO_AVR
expect_exactly 'kanbelogen convert --serial ' Serial Serial1 Serial2 Serial3
expect_exactly 'kanbelogen convert --choose-port ' Serial Serial1 Serial2 Serial3
expect_exactly 'kanbelogen convert --choose ' serial pins
expect_exactly 'kanbelogen monitor --line-end ' lf cr crlf none
expect_exactly 'kanbelogen convert --baud ' 115200 9600 57600 38400 19200 300 600 1200 2400 4800 \
  14400 28800 31250 76800 250000 500000 1000000 2000000
expect_exactly 'kanbelogen play --baud 1' 115200 19200 1200 14400 1000000
# The common rates come first, as added, in a group of their own order.
offered 'kanbelogen upload --baud ' >/dev/null
rates=${(j: :)${(f)"$(<$SCRATCH/candidates)"}}
[[ $rates == "115200 9600 57600 38400 19200 300 600 1200 2400 4800 14400 28800 31250 76800 250000 500000 1000000 2000000" ]] ||
  fail "\`kanbelogen upload --baud <Tab>\` adds the rates in the order $rates"

# Operands and file values, in a folder of its own.
mkdir -p "$SCRATCH/robot/sub folder" $SCRATCH/robot/more
touch $SCRATCH/robot/wave.msf $SCRATCH/robot/BOW.MSF $SCRATCH/robot/notes.txt
cd $SCRATCH/robot || exit 1
expect_exactly 'kanbelogen convert ' BOW.MSF wave.msf 'sub folder' more
expect_exactly 'kanbelogen convert --wireless w' wave.msf
expect_exactly 'kanbelogen check ' 'sub folder' more
expect_exactly 'kanbelogen convert --robot ' 'sub folder' more
expect_exactly 'kanbelogen convert --sketch --output-dir ' 'sub folder' more
expect_exactly 'kanbelogen boards --core ' 'sub folder' more
expect_exactly 'kanbelogen timing --svg ' BOW.MSF wave.msf notes.txt 'sub folder' more
expect_exactly 'kanbelogen w' wave.msf
expect_all 'kanbelogen ' convert BOW.MSF wave.msf 'sub folder' more

if (( failures > 0 )); then
  print "$failures completion case(s) failed"
  exit 1
fi
print "zsh completes kanbelogen's subcommands, options and values"
