// The fixture classifier of the window tests: one table of entries, of which each test takes
// the ones it needs. Lines are the classifier's bytes (Windows-1251) without line ends.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The Windows-1251 bytes of utf8, which holds ASCII and Cyrillic letters only.
std::string Cp1251(std::string_view utf8);

// A classifier line: the 14-character code, the name (UTF-8) filled to 40 columns, then tail.
std::string ClassifierLine(const std::string &code, std::string_view name, std::string_view tail = {});

// The fixture's lines of codes, in the order given; a code the fixture lacks raises
// std::invalid_argument.
std::vector<std::string> Classifier(std::initializer_list<std::string_view> codes);

} // namespace testsupport
