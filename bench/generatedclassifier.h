// A classifier of the real one's size and shape, for machines without the real file.
#pragma once

#include <string>

namespace bench {

// 84 regions, 223,215 lines, Windows-1251 with CR LF; region 46 has 11,032 of them.
std::string GenerateClassifier();

} // namespace bench
