# bash completion for chromabind(1): subcommands, their options, and file names where
# the command takes a file. Kept by hand: a new subcommand or option goes here too
# (the tests compare this with `chromabind --help`).

_chromabind_options() {
    case $1 in
        "") echo "--help --version" ;;
        translate) echo "--output --materials --layers --units --update-all --no-strict --no-filter --quiet --yes --report --merge --smooth --help" ;;
        match) echo "--no-strict --no-filter --help" ;;
        check) echo "--layers --scene --materials --no-strict --no-filter --help" ;;
        draft) echo "--output --layers --materials --no-strict --no-filter --help" ;;
        convert) echo "--materials --units --no-filter --merge --smooth --help" ;;
    esac
}

# Options followed by a file name.
_chromabind_takes_file() {
    case $1 in
        -o | --output | --scene | --materials | --layers) return 0 ;;
        *) return 1 ;;
    esac
}

_chromabind_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_chromabind() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--output=FILE" into "--output", "=" and "FILE".
    if [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == "=" ]]; then
        cur=""
    fi

    # No option before the subcommand takes a value: the first other word is it.
    local subcommand="" word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ $word != -* ]]; then
            subcommand=$word
            break
        fi
    done

    COMPREPLY=()
    if _chromabind_takes_file "$prev"; then
        _chromabind_files "$cur"
    elif [[ $prev == --merge ]]; then
        mapfile -t COMPREPLY < <(compgen -W "none layer material" -- "$cur")
    elif [[ $prev == --smooth ]]; then
        return 0
    elif [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_chromabind_options "$subcommand")" -- "$cur")
    elif [[ -z $subcommand ]]; then
        mapfile -t COMPREPLY < <(compgen -W "translate match check draft convert" -- "$cur")
    elif [[ $subcommand != match ]]; then
        # Scenes and tables; match takes colours, which no file name helps with.
        _chromabind_files "$cur"
    fi
}

complete -F _chromabind chromabind
