// Names of table-driven GoogleTest rows, taken from each case's `name`.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace brickcalc::test {

// "two entries: the first is used" becomes two_entries__the_first_is_used.
template <class Case>
std::string RowName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

}  // namespace brickcalc::test
