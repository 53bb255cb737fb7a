// Argument lists of the report tool that reach every optional section,
// ticked or not, and every kind of end: complete, an arithmetic error in the
// area block, in the masonry stage, at one rounding, before the pane is
// emptied. The JSON forms' tests run them, and the answers of before that the
// order list must leave alone (tests/tools/golden/) were made from them.
#pragma once

#include <string>
#include <vector>

namespace brickcalc::test {

inline const std::vector<std::vector<std::string>> kArgumentCases = {
    {},
    {"CSpinEdit_FrontCount=2", "Edit_FrontWidth=3", "Edit_FrontLong=2", "CSpinEdit_WindowCount=4",
     "ComboBox_Window=1", "CSpinEdit_DoorCount=1", "ComboBox_Door=3"},
    {"CSpinEdit_FrontCount=1", "CheckBox_FrontS=1", "Edit_FrontS=7", "CSpinEdit_DoorCount=3",
     "Edit_DoorHeight=2", "Edit_DoorWidth=0,9", "CSpinEdit_WindowCount=12345", "CheckBox_WindowS=1",
     "Edit_WindowS=3"},
    {"Edit_b=10,5", "CSpinEdit_WindowCount=2", "ComboBox_Window=1", "Edit_BrickPrice=14,9"},
    {"ComboBox_Brick=0", "Edit_BrickLong=0,05", "Edit_BrickWidth=1e-3", "ComboBox_Masonrymesh=0"},
    {"Edit_b=1e15", "Edit_a=0", "Edit_BrickLong=0,00005"},
    {"Edit_BrickLong=0"},
    {"Edit_b=0", "Edit_a=0"},
    {"Edit_b=1e400"},
    {"Edit_b=1e308", "Edit_a=1e308"},
    {"Edit_BrickPrice=1e17"},
    {"Edit_BrickLong=+NAN"},
    {"CSpinEdit_WindowCount=1", "CheckBox_WindowS=1", "Edit_WindowS=1e17"},
};

}  // namespace brickcalc::test
