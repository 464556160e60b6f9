"""zn-wlan's command line as its own --help describes it: every verb with its arguments,
options and their choices, read by running the program. The manual page and the bash
completion are made from this, so that they follow the program's options and texts."""
import re
import subprocess

# CLI11 writes an entry as two spaces, the term, at least two spaces, the text; a term too
# long for its column puts the text on the next line, which continues at column 30.
_ENTRY = re.compile(r"^  (\S(?:\S| (?! ))*)(?: {2,}(\S.*))?$")
_CONTINUATION = re.compile(r"^ {3,}(\S.*)$")
_SECTIONS = ("Positionals:", "Options:", "Subcommands:")


class Entry:
    """One argument, option or verb: its term as the help shows it and what it does."""

    def __init__(self, term, text):
        self.term = term
        self.text = text
        words = term.split(" ")
        self.names = words[0].split(",")
        # What stands between the names and a constraint (Excludes:, Needs:, REQUIRED).
        value = []
        for word in words[1:]:
            if word.endswith(":") or word == "REQUIRED":
                break
            value.append(word)
        self.value = " ".join(value)
        choices = re.search(r"\{([^}]*)\}", term)
        self.choices = choices.group(1).split(",") if choices else []

    @property
    def metavar(self):
        """The value's name: KIND of KIND:{open,...}, TEXT of TEXT:1-32 characters."""
        return self.value.split(":")[0]


class Command:
    """A verb (or the program itself, path []) as its --help describes it."""

    def __init__(self, path, description, usage, sections, footer):
        self.path = path
        self.description = description
        self.usage = usage
        self.positionals = sections.get("Positionals:", [])
        self.options = [o for o in sections.get("Options:", []) if "--help" not in o.names]
        self.verbs = sections.get("Subcommands:", [])
        self.footer = footer
        self.children = []

    @property
    def name(self):
        return " ".join(["zn-wlan"] + self.path)


def _parse(text):
    lines = text.rstrip("\n").split("\n")
    description, usage = lines[0], lines[1][len("Usage: "):]
    sections, footer, current = {}, [], None
    for line in lines[2:]:
        if footer or (line and not line.startswith(" ") and line not in _SECTIONS):
            footer.append(line)
        elif line in _SECTIONS:
            current = sections.setdefault(line, [])
        elif _CONTINUATION.match(line) and current and len(line) - len(line.lstrip()) >= 30:
            last = current[-1]
            last.text = (last.text + " " if last.text else "") + _CONTINUATION.match(line).group(1)
        elif _ENTRY.match(line) and current is not None:
            term, entry_text = _ENTRY.match(line).groups()
            current.append(Entry(term, entry_text or ""))
    return description, usage, sections, "\n".join(footer).strip("\n")


def read(program, path=()):
    """The command tree under path, from `program PATH... --help`."""
    output = subprocess.run(list(program) + list(path) + ["--help"], check=True, capture_output=True, text=True).stdout
    command = Command(list(path), *_parse(output))
    command.children = [read(program, list(path) + [verb.names[0]]) for verb in command.verbs]
    return command


def version(program):
    """The first line of --version: the program's name and version (the licence follows)."""
    return subprocess.run(list(program) + ["--version"], check=True, capture_output=True, text=True).stdout.splitlines()[0]


def walk(command):
    yield command
    for child in command.children:
        yield from walk(child)
