# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for tarvik-cli                              -*- shell-script -*-
# Installed as share/bash-completion/completions/tarvik-cli. Needs bash alone
# (not the bash-completion package's helpers), so it can be sourced anywhere.

_tarvik_cli_commands="show set prestige max apply restore check diff export import batch help"
_tarvik_cli_fields="str strength exp experience ent entrenchment fuel ammo ammunition x y moved class transport"

# Options of a command; those that take a value are listed again in
# _tarvik_cli_valued.
_tarvik_cli_options()
{
    case $1 in
    show) echo "--json --equipment --help" ;;
    set) echo "--dry-run --json --no-backup --equipment --help" ;;
    prestige) echo "--allied --axis --dry-run --json --no-backup --help" ;;
    max) echo "--slot --side --relative --absolute --exp --str --fuel --ammo --ent --moved --dry-run --json --no-backup --help" ;;
    apply) echo "--dry-run --json --no-backup --equipment --help" ;;
    restore) echo "--undo --list --generation --dry-run --json --help" ;;
    check | diff) echo "--json --equipment --help" ;;
    export) echo "--csv --json --output -o --equipment --help" ;;
    import) echo "--dry-run --json --no-backup --equipment --help" ;;
    batch) echo "--where --dry-run --json --no-backup --equipment --help" ;;
    help) echo "--help" ;;
    esac
}
_tarvik_cli_valued=" --equipment --allied --axis --slot --side --exp --str --fuel --ammo --ent --moved --generation --where --output -o "

# Sets COMPREPLY to the lines of the output of a command, so that names with
# spaces stay whole.
_tarvik_cli_reply_lines()
{
    local line
    COMPREPLY=()
    while IFS= read -r line; do
        [[ -n $line ]] && COMPREPLY+=("$line")
    done < <("$@")
}

# Folders and the files whose names match a glob (case as given), e.g. *.sav.
_tarvik_cli_files()
{
    local cur=$1 pattern=$2
    compopt -o filenames 2>/dev/null
    _tarvik_cli_reply_lines _tarvik_cli_list_files "$cur" "$pattern"
}
_tarvik_cli_list_files()
{
    compgen -d -- "$1"
    if [[ -n $2 ]]; then
        compgen -f -X "!$2" -- "$1"
    else
        compgen -f -- "$1"
    fi | while IFS= read -r f; do [[ -d $f ]] || printf '%s\n' "$f"; done
}

# The value of an option, or of a field after FIELD= ($2 is the text typed
# after the option or the '=').
_tarvik_cli_value()
{
    local name=$1 cur=$2
    case $name in
    --equipment | --output | -o) _tarvik_cli_files "$cur" "" ;;
    --side) COMPREPLY=($(compgen -W "allied axis" -- "$cur")) ;;
    --moved | moved) COMPREPLY=($(compgen -W "0 1 yes no true false" -- "$cur")) ;;
    *) COMPREPLY=() ;;
    esac
}

_tarvik_cli()
{
    # bash splits FIELD=VALUE and --option=VALUE at '='; join the pieces
    # again where no blank lies between them (COMP_LINE tells), so that
    # words[] holds the words as typed and cword points at the one under the
    # cursor. Readline completes the text after the last '=' only, so replies
    # for a value hold the value alone.
    local -a words=()
    local cword=0 i w line=$COMP_LINE rest blank
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        w=${COMP_WORDS[i]}
        rest=${line#"${line%%[![:blank:]]*}"}
        blank=$((${#rest} != ${#line}))
        line=${rest#"$w"}
        if ((i > 2 && !blank)) && [[ $w == =* || ${words[${#words[@]}-1]} == *= ]]; then
            words[${#words[@]}-1]+=$w
        else
            words+=("$w")
        fi
        ((i == COMP_CWORD)) && cword=$((${#words[@]} - 1))
    done
    local cur=${words[cword]}
    local prev=
    ((cword > 0)) && prev=${words[cword-1]}
    COMPREPLY=()

    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$_tarvik_cli_commands" -- "$cur"))
        fi
        return 0
    fi

    local command=${words[1]}
    if [[ $command == help ]]; then
        ((cword == 2)) && COMPREPLY=($(compgen -W "$_tarvik_cli_commands" -- "$cur"))
        return 0
    fi
    local options
    options=$(_tarvik_cli_options "$command")
    [[ -z $options ]] && return 0

    # The value of an option: "--side a" or "--side=a".
    if [[ $cur == --*=* ]]; then
        _tarvik_cli_value "${cur%%=*}" "${cur#*=}"
        return 0
    fi
    if [[ $_tarvik_cli_valued == *" $prev "* ]]; then
        _tarvik_cli_value "$prev" "$cur"
        return 0
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return 0
    fi

    # Which positional argument is under the cursor: SAVE is the first.
    local position=0 ended=0
    for ((i = 2; i < cword; i++)); do
        w=${words[i]}
        if ((ended)) || [[ $w != -* || $w == - ]]; then
            ((position++))
        elif [[ $w == -- ]]; then
            ended=1
        elif [[ $w != *=* && $_tarvik_cli_valued == *" $w "* ]]; then
            ((i++))
        fi
    done

    if ((position == 0)); then
        _tarvik_cli_files "$cur" "*.[sS][aA][vV]"
        return 0
    fi
    case $command in
    set | batch)
        [[ $command == set ]] && ((position == 1)) && return 0 # SLOT
        if [[ $cur == *=* ]]; then
            _tarvik_cli_value "${cur%%=*}" "${cur#*=}"
        else
            compopt -o nospace 2>/dev/null
            local field
            for field in $(compgen -W "$_tarvik_cli_fields" -- "$cur"); do
                COMPREPLY+=("$field=")
            done
        fi
        ;;
    diff)
        # B is a saved game too.
        ((position == 1)) && _tarvik_cli_files "$cur" "*.[sS][aA][vV]"
        ;;
    apply)
        if ((position == 1)); then
            _tarvik_cli_files "$cur" "*.[jJ][sS][oO][nN]"
            [[ -z $cur || $cur == - ]] && COMPREPLY+=("-")
        fi
        ;;
    import)
        if ((position == 1)); then
            _tarvik_cli_files "$cur" "*.[cC][sS][vV]"
            [[ -z $cur || $cur == - ]] && COMPREPLY+=("-")
        fi
        ;;
    esac
    return 0
} &&
    complete -F _tarvik_cli tarvik-cli
