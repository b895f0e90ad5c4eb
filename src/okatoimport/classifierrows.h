// The rows an import collects from its sources, and the fixed-column classifier file they
// make: one line per code, sorted by code, the 11 digits and "000", the name's first 40
// bytes blank-padded, then the type mark, Windows-1251 with CR LF after every line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace okatoimport {

// What follows the name columns of a line.
enum class TypeMark : uint8_t { None, District, Town };

// The bytes of a name that are written.
inline constexpr size_t kNameWidth = 40;

// What the type mark looks at in a name (blanks at both ends dropped): its first and last
// bytes and its last word (after its last blank).
struct NameTraits
{
    bool empty = true;
    unsigned char first = 0;
    unsigned char last = 0;
    std::string_view lastWord;
    bool lastWordTooLong = false; // longer than any word the mark looks for
};
NameTraits TraitsOf(std::string_view name);

// The mark a row gets: " р-н" for a second-level entry (its last six digits zeros) whose
// third digit is 2 and whose name's last word is "район", "улус" or "кожуун"; " г" for a
// second-level entry whose third digit is 4, and for a third-level entry (its last three
// digits zeros, the three before them not) whose sixth digit is 5 and whose name does not
// begin with a lowercase letter; nothing for a group row, whose name ends in "/".
// code is 11 digits, name Windows-1251.
TypeMark MarkOf(std::string_view code, const NameTraits &name);
inline TypeMark MarkOf(std::string_view code, std::string_view name)
{
    return MarkOf(code, TraitsOf(name));
}

class ClassifierRows
{
public:
    // Adds a row: code of 11 digits, name in Windows-1251 as it is to be written (blanks
    // around it are dropped). A later row with the same code replaces an earlier one.
    void add(std::string_view code, std::string_view name);
    // Adds a row whose name is known by its written bytes (the first 40 after the leading
    // blanks) and its mark.
    void add(std::string_view code, std::string_view written, TypeMark mark);

    // Characters that Windows-1251 cannot hold, written as '?', as the readers count them.
    void countUnmappable(size_t n) { m_unmappable += n; }
    size_t unmappable() const { return m_unmappable; }

    size_t rowsRead() const { return m_rowsRead; }
    // Rows replaced by a later one of the same code; known after write().
    size_t duplicates() const { return m_duplicates; }
    // Lines and regions (distinct first two digits, as the region box lists them) written;
    // known after write().
    size_t linesWritten() const { return m_lines; }
    size_t regions() const { return m_regions; }

    // The classifier file's bytes. Sorts the rows and drops the replaced ones; the rows are
    // released, so it is called once.
    std::string write();

private:
    struct Row
    {
        uint64_t code;
        // Where the name's first 40 bytes are in m_names; the offsets grow with the order
        // the rows came in, which decides between rows of one code.
        uint32_t offset;
        uint8_t length;
        TypeMark mark;
    };
    std::vector<Row> m_rows;
    std::string m_names;
    size_t m_rowsRead = 0;
    size_t m_unmappable = 0;
    size_t m_duplicates = 0;
    size_t m_lines = 0;
    size_t m_regions = 0;
};

} // namespace okatoimport
