#!/usr/bin/env python3
"""Writes zn-wlan(1) from the program's verb table (zn-wlan --help-json: verbs, arguments,
options, exit statuses) and from sections.roff (what the table has no room for: the
description, the device folder, the environment, examples). The page is made in two steps:
at build time with @DOCDIR@ where it cites the documentation, and when it is installed,
gzipped, with the folder this installation puts the documentation in.

Usage: manpage.py build OUTPUT.1 SECTIONS.roff COMMAND...   (COMMAND: how to run zn-wlan)
       manpage.py install PAGE.1 DOCDIR OUTPUT.1.gz"""
import gzip
import re
import sys

import verb_table


def roff(text):
    """Text as roff shows it literally."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\n".join(("\\&" + line) if line[:1] in (".", "'") else line for line in text.split("\n"))


def term(argument):
    if argument["positional"]:
        return "\\fI%s\\fR" % roff(argument["name"])
    names = [argument["short"]] if argument["short"] else []
    names.append(argument["name"])
    text = ", ".join("\\fB%s\\fR" % roff(name) for name in names)
    return text + (" \\fI%s\\fR" % roff(argument["value"]) if argument["value"] else "")


def entries(arguments):
    out = []
    for argument in arguments:
        text = argument["help"]
        if argument["values"] == "choices":
            text += " (one of: %s)" % ", ".join(argument["choices"])
        out += [".TP", term(argument), roff(text)]
    return out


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


def page(table, extra):
    out = ['.\\" Made by packaging/zn-wlan/manpage.py from zn-wlan --help-json; edit the verb table or sections.roff.',
           '.TH ZN\\-WLAN 1 "" "zn\\-wlan %s" "User Commands"' % roff(table["version"]),
           ".SH NAME", "zn\\-wlan \\- " + roff(table["help"].replace("zn-wlan: ", "", 1)),
           ".SH SYNOPSIS", "\\fBzn\\-wlan\\fR [\\fIOPTIONS\\fR] \\fIVERB\\fR [\\fIARGUMENTS\\fR]",
           ".SH DESCRIPTION", extra.pop("DESCRIPTION", ""),
           ".SH OPTIONS", "These stand before or after the verb."]
    out += entries(table["options"])
    out.append(".SH VERBS")
    for command in verb_table.verbs(table):
        out += [".SS " + roff(verb_table.synopsis(command)), roff(command["help"]) + "."]
        out += entries(command["arguments"])
    out.append(".SH EXIT STATUS")
    for each in table["exitStatuses"]:
        out += [".TP", "\\fB%d\\fR" % each["status"], roff(each["meaning"])]
    for title, text in extra.items():
        out += [".SH " + title, text]
    return "\n".join(out) + "\n"


def main():
    if sys.argv[1] == "build":
        output, extra, program = sys.argv[2], sys.argv[3], sys.argv[4:]
        with open(output, "w", encoding="utf-8") as file:
            file.write(page(verb_table.read(program), sections(extra)))
        return
    built, docdir, output = sys.argv[2:5]
    text = open(built, encoding="utf-8").read().replace("@DOCDIR@", roff(docdir))
    # mtime 0 and the highest compression: the same bytes from every build, as Debian wants.
    with open(output, "wb") as file:
        file.write(gzip.compress(text.encode("utf-8"), compresslevel=9, mtime=0))


if __name__ == "__main__":
    main()
