// The words of the error box (toolkit.h), toolkit-free: each toolkit's ShowCurrentError only
// shows them.
#include "toolkit/toolkit.h"

#include "datafiles/fileerror.h"

#include <new>

namespace ui {

ErrorWords CurrentErrorWords()
{
    ErrorWords words;
    try {
        throw;
    } catch (const datafiles::FileError &error) {
        words = {error.what(), true};
    } catch (const std::bad_alloc &) {
        words.text = "Out of memory";
    } catch (...) {
        words.text = "The action could not be completed";
    }
    // Every byte of a character above ASCII is above ".", in Windows-1251 as in UTF-8.
    if (!words.text.empty() && static_cast<unsigned char>(words.text.back()) > '.')
        words.text += '.';
    return words;
}

} // namespace ui
