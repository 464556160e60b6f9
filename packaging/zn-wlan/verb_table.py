"""zn-wlan's verb table as the program gives it (zn-wlan --help-json): every verb with its
arguments, their help and completions, the exit statuses. The manual page and the bash
completion are made from this, so that both list what the program's table holds."""
import json
import subprocess


def read(program):
    """The table, from `program --help-json`."""
    output = subprocess.run(list(program) + ["--help-json"], check=True, capture_output=True, text=True).stdout
    return json.loads(output)


def verbs(table):
    """The verbs that run (not the groups of verbs), in the table's order."""
    return [command for command in table["commands"] if not command["group"]]


def synopsis(command):
    """A verb as its usage shows it: zn-wlan world add SSID, zn-wlan power [VALUE]."""
    words = ["zn-wlan", command["path"]]
    for argument in command["arguments"]:
        if argument["positional"]:
            name = argument["name"] + ("..." if argument["repeats"] else "")
            words.append(name if argument["required"] else "[%s]" % name)
    return " ".join(words)
