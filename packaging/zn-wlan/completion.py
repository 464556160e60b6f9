#!/usr/bin/env python3
"""Writes the bash completion of zn-wlan: the tables of its verbs, options and their values,
read from the program's verb table (zn-wlan --help-json), ahead of the completing function of
completion.bash.

Usage: completion.py OUTPUT completion.bash COMMAND...   (COMMAND: how to run zn-wlan)"""
import shlex
import sys

import verb_table


def value_kind(argument):
    """How a value is completed: from its choices, as a folder, a file, a name the device
    or its world holds, a verb, or not at all."""
    values = argument["values"]
    if values in ("choices", "code-page"):
        return "choices:" + " ".join(argument["choices"])
    return values or ""


def table(name, rows):
    lines = ["declare -gA %s=(" % name]
    lines += ["  [%s]=%s" % (shlex.quote(key), shlex.quote(value)) for key, value in rows.items()]
    return "\n".join(lines + [")"])


def names(argument):
    return ([argument["short"]] if argument["short"] else []) + [argument["name"]]


def tables(program):
    help_table = verb_table.read(program)
    verbs, options, values, positional = {"zn-wlan": " ".join(help_table["verbs"])}, {}, {}, {}
    commands = [("zn-wlan", help_table["options"])]
    for command in help_table["commands"]:
        key = "zn-wlan " + command["path"]
        verbs[key] = " ".join(command["verbs"])
        commands.append((key, command["arguments"]))
    for key, arguments in commands:
        options[key] = " ".join(n for a in arguments if not a["positional"] for n in names(a))
        for argument in arguments:
            if argument["positional"]:
                positional.setdefault(key, value_kind(argument))
            elif argument["takesValue"]:
                kind = value_kind(argument)
                for name in names(argument):
                    # An option whose values differ from verb to verb gets an entry of its verb.
                    if values.get(name, kind) != kind:
                        values["%s %s" % (key, name)] = kind
                    else:
                        values[name] = kind
    return "\n".join([table("_zn_wlan_verbs", verbs), table("_zn_wlan_options", options),
                      table("_zn_wlan_values", values), table("_zn_wlan_positional", positional)])


def main():
    output, function, program = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(output, "w", encoding="utf-8") as file:
        file.write("# bash completion for zn-wlan. Made by packaging/zn-wlan/completion.py from zn-wlan --help-json.\n")
        file.write(tables(program) + "\n\n")
        file.write(open(function, encoding="utf-8").read())


if __name__ == "__main__":
    main()
