# The words `chromabind --help` shows, for tests that hold documentation or completion
# against the program. Sourced; needs $chromabind.

# The subcommands, one a line.
help_subcommands() {
    "$chromabind" --help | awk '/^Subcommands:/ { on = 1; next } /^$/ { on = 0 } on { print $1 }'
}

# The long options of SUBCOMMAND (none: the top level), one a line, sorted.
help_options() {
    "$chromabind" ${1:+"$1"} --help |
        awk '/^Options:/ { on = 1; next } /^$/ { on = 0 } on { print $1 }' |
        tr , '\n' | grep -- '^--' | sort -u
}

# The options of SUBCOMMAND (none: the top level) that have a short form, as the manual
# page writes them: "-o, --output", one a line.
help_short_options() {
    "$chromabind" ${1:+"$1"} --help |
        awk '/^Options:/ { on = 1; next } /^$/ { on = 0 } on { print $1 }' |
        sed -n 's/^\(-[^-,]\),\(--[^,]*\)$/\1, \2/p'
}
