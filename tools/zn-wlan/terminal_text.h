// Text from outside the tool (paths, arguments, profile names, SSIDs, what files hold) as it
// may reach a terminal: a control character there is a command to the terminal (ESC starts
// an escape sequence that can recolour, retitle or rewrite the screen; BEL rings), so each is
// shown as a visible escape instead. JSON output escapes them its own way and is left alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace znwlan_cli {

// The text with every control character escaped: ESC as \e, tab, carriage return and
// newline as \t, \r, \n, any other C0 or C1 control and DEL as \xNN (C1 by its code point),
// a byte that is not part of valid UTF-8 as \xNN. Backslashes stay as they are, so that the
// device's paths read as the device writes them; the escapes are printable ASCII, so showing
// shown text again changes nothing.
std::string Shown(std::string_view text);

// The same, line by line: the newlines between lines are the tool's own and stay.
std::string ShownLines(std::string_view text);

// The line under a listing that showed a name escaped.
inline constexpr const char* kEscapedNote =
    "(control characters in names are shown escaped, \\e for ESC and \\xNN for others; show, activate and delete "
    "take a name as shown here, and --json gives it exactly)";

// True when Shown changes the text.
bool NeedsEscaping(std::string_view text);

// The one of names whose text, or whose shown text, is typed: a profile whose name holds
// control characters is named by what list prints for it. The exact name wins; typed itself
// when none or more than one match.
std::string NameAsTyped(const std::string& typed, const std::vector<std::string>& names);

}  // namespace znwlan_cli
