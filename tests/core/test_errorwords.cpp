#include "toolkit/toolkit.h"

#include "datafiles/fileerror.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

ui::ErrorWords WordsFor(const std::function<void()> &raise)
{
    try {
        raise();
    } catch (...) {
        return ui::CurrentErrorWords();
    }
    return {};
}

} // namespace

// The words of the error box, the same on both toolkits.
TEST(ErrorWords, OfEachError)
{
    struct Case
    {
        std::function<void()> raise;
        std::string text;
        bool fileMessage;
    };
    const Case cases[] = {
        {[] { throw datafiles::FileError("Cannot open file x"); }, "Cannot open file x.", true},
        // No second full stop, none after a blank; a path's bytes as they are.
        {[] { throw datafiles::FileError("Cannot open file x."); }, "Cannot open file x.", true},
        {[] { throw datafiles::FileError("Cannot open file "); }, "Cannot open file ", true},
        {[] { throw datafiles::FileError("Cannot open file \xc0\xc1"); }, "Cannot open file \xc0\xc1.", true},
        {[] { throw datafiles::FileError("x\xd0\xaf"); }, "x\xd0\xaf.", true},
        {[] { throw datafiles::FileError(""); }, "", true},
        {[] { throw std::bad_alloc(); }, "Out of memory.", false},
        {[] { throw std::runtime_error("inner words"); }, "The action could not be completed.", false},
        {[] { throw 1; }, "The action could not be completed.", false},
    };
    for (const auto &c : cases) {
        const ui::ErrorWords words = WordsFor(c.raise);
        EXPECT_EQ(words.text, c.text);
        EXPECT_EQ(words.fileMessage, c.fileMessage) << c.text;
    }
}
