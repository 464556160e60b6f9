// Text at the exported interface is wide (UTF-16); the radio code keeps 8-bit text. The
// interface converts with the device's ANSI code page and no conversion flags.
#pragma once

#include <cstddef>

#include "common/wide_name.h"

namespace znwlan {

// Length of a wide string, looking at no more than limit units; limit when there is no
// terminator among them.
std::size_t BoundedWideLength(const WideChar* text, std::size_t limit);

// Converts a wide string into a zero-filled narrow buffer of `bytes` bytes, terminator
// included. False (buffer left zero-filled) when the text does not fit with its
// terminator.
bool InterfaceToNarrow(const WideChar* text, char* narrow, std::size_t bytes);

// A profile name or SSID: at most 32 characters, converted into the store's 33-byte field.
// False (field zero-filled) when it does not fit or the code page cannot hold it exactly.
const std::size_t kInterfaceNameBytes = 33;
bool InterfaceNameToNarrow(const WideChar* name, char (&narrow)[kInterfaceNameBytes]);

// Converts a narrow string, terminator included, into `units` wide units. A text that does
// not fit is cut to units - 1 bytes with its terminator kept.
void NarrowToInterface(const char* text, WideChar* wide, std::size_t units);

}  // namespace znwlan
