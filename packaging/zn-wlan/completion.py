#!/usr/bin/env python3
"""Writes the bash completion of zn-wlan: the tables of its verbs, options and their values,
read from the program's --help, ahead of the completing function of completion.bash.

Usage: completion.py OUTPUT completion.bash COMMAND...   (COMMAND: how to run zn-wlan)"""
import shlex
import sys

import cli_help


def value_kind(name, entry):
    """How a value is completed: from its choices, as a folder, a file, a profile name, or not."""
    if entry.choices:
        return "choices:" + " ".join(entry.choices)
    kinds = {"DIR": "dir", "FILE": "file", "NAME": "profile"}
    return kinds.get(name, kinds.get(entry.metavar, ""))


def table(name, rows):
    lines = ["declare -gA %s=(" % name]
    lines += ["  [%s]=%s" % (shlex.quote(key), shlex.quote(value)) for key, value in rows.items()]
    return "\n".join(lines + [")"])


def tables(program):
    tree = cli_help.read(program)
    verbs, options, values, positional = {}, {}, {}, {}
    for command in cli_help.walk(tree):
        verbs[command.name] = " ".join(verb.names[0] for verb in command.verbs)
        options[command.name] = " ".join(name for option in command.options for name in option.names)
        for option in command.options:
            if option.value:
                kind = value_kind(option.metavar, option)
                for name in option.names:
                    # An option whose values differ from verb to verb gets an entry of its verb.
                    if values.get(name, kind) != kind:
                        values["%s %s" % (command.name, name)] = kind
                    else:
                        values[name] = kind
        if command.positionals:
            first = command.positionals[0]
            positional[command.name] = value_kind(first.names[0], first)
    return "\n".join([table("_zn_wlan_verbs", verbs), table("_zn_wlan_options", options),
                      table("_zn_wlan_values", values), table("_zn_wlan_positional", positional)])


def main():
    output, function, program = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(output, "w", encoding="utf-8") as file:
        file.write("# bash completion for zn-wlan. Made by packaging/zn-wlan/completion.py from zn-wlan --help.\n")
        file.write(tables(program) + "\n\n")
        file.write(open(function, encoding="utf-8").read())


if __name__ == "__main__":
    main()
