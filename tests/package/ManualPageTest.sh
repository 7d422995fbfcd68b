#!/usr/bin/env bash
# The manual page formats without a single warning and documents what the program
# offers: every subcommand, every option and the sections a reader looks for.
#   ManualPageTest.sh PAGE CHROMABIND
set -uo pipefail
page=$(realpath "$1") chromabind=$(realpath "$2")
. "$(dirname "$0")/HelpWords.sh"
. "$(dirname "$0")/Checks.sh"

# The text under the heading of SUBCOMMAND in COMMANDS.
command_section() {
    awk -v heading="$1" '$0 ~ "^   " heading "( |$)" { on = 1; next }
                         /^   [^ ]/ || /^[^ ]/ { on = 0 } on' <<<"$text"
}

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns:"$'\n'"$warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l warns:"$'\n'"$warnings"

text=$(groff -man -Tascii -P-cbu "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS "THE ACI MATERIAL TABLE" \
               "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" <<<"$text" || fail "no section $section"
done
for subcommand in $(help_subcommands); do
    # Each subcommand has its own heading under COMMANDS and its exit statuses.
    grep -Eq "^   $subcommand( |$)" <<<"$text" || fail "no heading for $subcommand"
    grep -Eq "^       $subcommand( |$)" <<<"$text" || fail "no exit status for $subcommand"
    # Taken whole first: grep -q leaves a pipe early, which pipefail would count against
    # a section longer than one write.
    section=$(command_section "$subcommand")
    # --help is described once, under OPTIONS, for all of them.
    for option in $(help_options "$subcommand" | grep -vx -- --help); do
        grep -q -- "^       .*$option" <<<"$section" ||
            fail "$subcommand $option is not described under its heading"
    done
    while read -r option; do
        grep -qF -- "$option" <<<"$section" ||
            fail "$subcommand $option: the short form is not under its heading"
    done < <(help_short_options "$subcommand" | grep -vxF -- "-h, --help")
done
for option in $(help_options); do
    grep -q -- "$option" <<<"$text" || fail "$option is not described"
done
while read -r option; do
    grep -qF -- "$option" <<<"$text" || fail "$option: the short form is not described"
done < <(help_short_options)
grep -q '@[A-Z_]*@' "$page" && fail "a placeholder is left in $page"

finish "manual page: no warnings; every subcommand and option described"
