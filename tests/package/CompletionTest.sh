#!/usr/bin/env bash
# The bash completion, called as bash calls it, on words typed after `chromabind`.
#   CompletionTest.sh COMPLETION_SCRIPT CHROMABIND
set -uo pipefail
script=$(realpath "$1") chromabind=$(realpath "$2")
. "$(dirname "$0")/HelpWords.sh"
. "$script"
. "$(dirname "$0")/Checks.sh"

# The completions of the last word after the others, sorted, on one line.
completions() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _chromabind chromabind "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

expect() {
    local expected=$1
    shift
    local got
    got=$(completions "$@")
    [ "$got" = "$expected" ] || fail "chromabind ${*:2}<TAB>: got \"$got\", expected \"$expected\""
}

complete -p chromabind | grep -q -- '-F _chromabind' || fail "no completion registered"

cd "$folder" || exit 1
touch office.json office.aci ff00 "two words.aci"
mkdir drawings

expect "check convert draft match translate" chromabind ""
expect "translate"                         chromabind tr
expect "--help --version"                  chromabind --
expect "check"                             chromabind --help ch
expect "--scene"                           chromabind check --s
expect "--no-filter --no-strict"           chromabind match --no
expect "--update-all"                      chromabind translate office.json --up
expect "office.aci office.json"            chromabind translate off
expect "office.aci office.json"            chromabind translate --yes off
expect "drawings ff00 office.aci office.json two words.aci" chromabind draft office.json --output ""
expect "office.aci office.json"            chromabind check t.aci --scene = off
expect "drawings ff00 office.aci office.json two words.aci" chromabind check t.aci --scene =
expect "two words.aci"                     chromabind check two
# Colours are not file names, even where a file begins like one.
expect ""                                  chromabind match ff
expect ""                                  chromabind match --no-filter ""

# What the program offers, the completion offers: a subcommand or option added to one
# and not the other fails here.
expect "$(help_subcommands | sort | paste -sd ' ')" chromabind ""
expect "$(help_options | paste -sd ' ')" chromabind --
for subcommand in $(help_subcommands); do
    expect "$(help_options "$subcommand" | paste -sd ' ')" chromabind "$subcommand" --
done

finish "completion: all cases passed"
