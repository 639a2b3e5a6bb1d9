# bash completion for kanbelogen                                   -*- shell-script -*-
#
# The subcommands, their options and what each option takes are read from the program's own
# --help (kanbelogen prints it without any toolkit, in a few milliseconds), so the completion
# always follows the program that it completes. Option values: a list of choices that --help
# shows (a|b|c), the boards that `kanbelogen boards` lists for --board and --fqbn, Serial to
# Serial3 for --serial and --choose-port, baud rates for --baud (the common ones first), folders for DIR, motion
# files (.msf) and folders for FILE, files for OUT and PATH, serial devices for PORT.

# Prints the --help of the program as the command line names it ($1), after the words $2...
_kanbelogen_help()
{
    local program=$1
    shift
    "$program" "$@" --help 2>/dev/null
}

# Prints the subcommands that a program's help (standard input) lists, one a line: the names
# that start the lines of its "サブコマンド:" block, and help when it offers `kanbelogen help`.
_kanbelogen_subcommands()
{
    local line in_block= offers_help=
    while IFS= read -r line; do
        [[ $line == *"kanbelogen help "* ]] && offers_help=1
        if [[ $line == "サブコマンド:"* ]]; then
            in_block=1
        elif [[ $in_block ]]; then
            if [[ $line =~ ^\ \ ([a-z][-a-z0-9]*)\ \  ]]; then
                printf '%s\n' "${BASH_REMATCH[1]}"
            else
                in_block=
            fi
        fi
    done
    [[ $offers_help ]] && printf '%s\n' help
}

# Prints the options that a help text (standard input) names, one a line.
_kanbelogen_options()
{
    local text re=$'(^|[][ \n|(,])(--?[A-Za-z][-A-Za-z0-9]*)'
    text=$(cat)
    while [[ $text =~ $re ]]; do
        printf '%s\n' "${BASH_REMATCH[2]}"
        text=${text#*"${BASH_REMATCH[0]}"}
    done | LC_ALL=C sort -u
}

# Prints "OPTION VALUE" for each option that a help text (standard input) shows with a value:
# a placeholder in capitals (DIR, N) or a list of choices (uno|nano). Choices win over a
# placeholder for the same option.
_kanbelogen_option_values()
{
    local text re='(--?[A-Za-z][-A-Za-z0-9]*)[ =]([A-Z][A-Z_]*|[a-z0-9_]+(\|[a-z0-9_]+)+)([]) ]|$)'
    text=$(cat)
    while [[ $text =~ $re ]]; do
        printf '%s %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        text=${text#*"${BASH_REMATCH[1]}"}
    done | LC_ALL=C sort -k1,1 -k2,2r | LC_ALL=C sort -s -u -k1,1
}

# Prints the boards that --board takes ($1: the program, $2: set when it has `boards`): each board
# that `kanbelogen boards` lists by its key (which stands for its first menu choices) and with
# each choice of each of its menus (nano:cpu=atmega168), read from the list's first and last
# columns; in the core's own form (arduino:avr:nano) once the word being completed starts with
# it. Without an installed core, the short names.
_kanbelogen_boards()
{
    local program=$1 has_boards=$2 listing= id key menus menu choice qualified=
    [[ $has_boards ]] && listing=$("$program" boards 2>/dev/null | cut -f1,8)
    [[ ${cur-} == arduino:* ]] && qualified=arduino:avr:
    if [[ $listing ]]; then
        local -a choices
        while IFS=$'\t' read -r id menus; do
            key=${id#arduino:avr:}
            printf '%s\n' "$qualified$key"
            for menu in $menus; do
                IFS=, read -ra choices <<<"${menu#*=}"
                for choice in "${choices[@]}"; do
                    printf '%s\n' "$qualified$key:${menu%%=*}=$choice"
                done
            done
        done <<<"$listing"
    else
        printf '%s\n' uno nano mega leonardo
    fi | LC_ALL=C sort -u
}

# Completes the value of option $1, whose help shows it as $2; $3 is the program and $4 is set
# when it has the boards subcommand.
_kanbelogen_value()
{
    local option=$1 shown=$2
    if [[ $shown == *"|"* ]]; then
        COMPREPLY=($(compgen -W "${shown//|/ }" -- "$cur"))
    elif [[ $option == --board || $option == --fqbn ]]; then
        COMPREPLY=($(compgen -W "$(_kanbelogen_boards "$3" "$4")" -- "$cur"))
        # Board ids hold ":" and "=", at which bash splits words: it replaces only what follows
        # the last of them.
        local before=${cur%"${cur##*[:=]}"}
        [[ $before ]] && COMPREPLY=("${COMPREPLY[@]#"$before"}")
    elif [[ $option == --serial || $option == --choose-port ]]; then
        COMPREPLY=($(compgen -W "Serial Serial1 Serial2 Serial3" -- "$cur"))
    elif [[ $option == --baud ]]; then
        # The common rates first, then the others an Arduino's serial port keeps at 16 MHz.
        local rates="115200 9600 57600 38400 19200 300 600 1200 2400 4800 14400 28800 31250"
        rates+=" 76800 250000 500000 1000000 2000000"
        COMPREPLY=($(compgen -W "$rates" -- "$cur"))
        compopt -o nosort 2>/dev/null
    else
        case $shown in
            DIR) _filedir -d ;;
            FILE) _filedir msf ;;
            OUT | PATH) _filedir ;;
            PORT)
                local devices=() pattern
                for pattern in '/dev/ttyUSB*' '/dev/ttyACM*' '/dev/ttyS*' '/dev/serial/by-id/*'; do
                    devices+=($(compgen -G "$pattern"))
                done
                COMPREPLY=($(compgen -W "${devices[*]}" -- "$cur"))
                ;;
        esac
    fi
}

# Completes an operand of a subcommand, after the last word of its usage's first form (help on
# standard input): folders for DIR, motion files and folders for FILE.
_kanbelogen_operand()
{
    local usage line
    while IFS= read -r line; do
        if [[ $line == "使い方:"* ]]; then
            usage=$line
        elif [[ $usage && $line == "   "* && $line != *"kanbelogen "* ]]; then
            usage+=" $line"
        elif [[ $usage ]]; then
            break
        fi
    done
    case ${usage##* } in
        *DIR*) _filedir -d ;;
        *FILE*) _filedir msf ;;
    esac
}

_kanbelogen()
{
    local cur prev words cword split
    _init_completion -s -n : || return

    local program=${words[0]} top_help
    top_help=$(_kanbelogen_help "$program")
    local -a subcommands
    mapfile -t subcommands < <(_kanbelogen_subcommands <<<"$top_help")

    # The program's own options take no value: the first other word is the subcommand.
    local i at= subcommand=
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            at=$i subcommand=${words[i]}
            break
        fi
    done

    if [[ ! $subcommand ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$(_kanbelogen_options <<<"$top_help")" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "${subcommands[*]}" -- "$cur"))
            # A program that opens a folder or a motion file in its window says so in its usage.
            [[ ${top_help%%$'\n'*} == *"<フォルダ>"* ]] && _filedir msf
        fi
        return
    fi
    if [[ $subcommand == help ]]; then
        ((cword == at + 1)) &&
            COMPREPLY=($(compgen -W "${subcommands[*]/help/}" -- "$cur"))
        return
    fi
    # Only a subcommand that the program lists is asked for its help.
    local name known=
    for name in "${subcommands[@]}"; do
        [[ $name == "$subcommand" ]] && known=1
    done
    [[ $known ]] || return

    local help
    help=$(_kanbelogen_help "$program" "$subcommand")
    local -A shown_value=()
    local option value
    while read -r option value; do
        shown_value[$option]=$value
    done < <(_kanbelogen_option_values <<<"$help")

    local options_ended=
    for ((i = at + 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && options_ended=1
    done
    if [[ ! $options_ended ]]; then
        if [[ -n ${shown_value[$prev]-} ]]; then
            local has_boards=
            [[ " ${subcommands[*]} " == *" boards "* ]] && has_boards=1
            _kanbelogen_value "$prev" "${shown_value[$prev]}" "$program" "$has_boards"
            return
        fi
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$(_kanbelogen_options <<<"$help")" -- "$cur"))
            return
        fi
    fi
    _kanbelogen_operand <<<"$help"
} &&
    complete -F _kanbelogen kanbelogen

# ex: filetype=sh
