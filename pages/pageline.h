// The one line writer of the page files: every template line is one call.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Writes the pieces one after another into PageFile, then CR LF. Values go in
// byte for byte: nothing is escaped. Throws EInOutError (also when no page is open).
void PageLine(std::initializer_list<std::string_view> pieces);

// Copies the lines of the text file at storedPath into PageFile, each ended by
// CR LF (the external header and footer files). Throws EInOutError.
void PageFileLines(const std::string& storedPath);
