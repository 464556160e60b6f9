#!/usr/bin/env python3
"""Writes zn-wlan(1), gzipped, from what the program says of itself (--version, --help and
every verb's --help: verbs, arguments, options, exit statuses) and from sections.roff (what
the help has no room for: the device folder, the environment, examples).

Usage: manpage.py OUTPUT.1.gz SECTIONS.roff COMMAND...   (COMMAND: how to run zn-wlan)"""
import gzip
import re
import sys

import cli_help


def roff(text):
    """Text as roff shows it literally."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\n".join(("\\&" + line) if line[:1] in (".", "'") else line for line in text.split("\n"))


def bold_terms(entry):
    names = ", ".join("\\fB%s\\fR" % roff(name) for name in entry.names)
    return names + (" \\fI%s\\fR" % roff(entry.metavar) if entry.metavar and not entry.names[0].isupper() else "")


def entries(items):
    out = []
    for entry in items:
        out.append(".TP\n" + bold_terms(entry))
        out.append(roff(entry.text))
    return out


def exit_statuses(footer):
    """The footer's "Exit status:" block as (status, meaning), and the footer's other lines."""
    statuses, rest, inside = [], [], False
    for line in footer.split("\n"):
        if line == "Exit status:":
            inside = True
        elif inside and re.match(r"^  (\d+)  (.*)$", line):
            statuses.append(list(re.match(r"^  (\d+)  (.*)$", line).groups()))
        elif inside and line.startswith("     ") and statuses:
            statuses[-1][1] += " " + line.strip()
        elif line.strip():
            inside = False
            rest.append(line)
    return statuses, rest


def sections(path):
    """sections.roff as {title: roff text}, in its order."""
    found, title = {}, None
    for line in open(path, encoding="utf-8").read().split("\n"):
        header = re.match(r"^\[(.+)\]$", line)
        if header:
            title = header.group(1)
            found[title] = []
        elif title:
            found[title].append(line)
    return {title: "\n".join(lines).strip("\n") for title, lines in found.items()}


def page(program, extra):
    tree = cli_help.read(program)
    name, number = cli_help.version(program).split(" ", 1)
    statuses, notes = exit_statuses(tree.footer)
    out = ['.\\" Made by packaging/zn-wlan/manpage.py from zn-wlan --help; edit the program or sections.roff.',
           '.TH ZN\\-WLAN 1 "" "%s %s" "User Commands"' % (name, number),
           ".SH NAME", "zn\\-wlan \\- " + roff(tree.description.replace("zn-wlan: ", "", 1)),
           ".SH SYNOPSIS", "\\fBzn\\-wlan\\fR [\\fIOPTIONS\\fR] \\fIVERB\\fR [\\fIARGUMENTS\\fR]",
           ".SH DESCRIPTION", extra.pop("DESCRIPTION", ""), ".PP", roff(" ".join(notes)),
           ".SH OPTIONS", "These stand before or after the verb."]
    out += entries(tree.options)
    out.append(".SH VERBS")
    for command in cli_help.walk(tree):
        if command is tree or command.verbs:
            continue
        usage = command.usage.replace("[OPTIONS] ", "").replace(" [OPTIONS]", "")
        out += [".SS " + roff(usage), roff(command.description) + "."]
        out += entries(command.positionals + command.options)
    out.append(".SH EXIT STATUS")
    for status, meaning in statuses:
        out += [".TP", "\\fB%s\\fR" % status, roff(meaning)]
    for title, text in extra.items():
        out += [".SH " + title, text]
    return "\n".join(out) + "\n"


def main():
    output, extra, program = sys.argv[1], sys.argv[2], sys.argv[3:]
    # mtime 0 and the highest compression: the same bytes from every build, as Debian wants.
    with open(output, "wb") as file:
        file.write(gzip.compress(page(program, sections(extra)).encode("utf-8"), compresslevel=9, mtime=0))


if __name__ == "__main__":
    main()
