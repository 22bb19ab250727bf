// The two built-in popup menus that carry vocabulary codes: the craft-type menu `poptype` and
// the orders menu `Popass`, as data from which the editor builds its menus.
#pragma once

#include <span>
#include <string_view>

namespace orlu::vocabulary {

struct MenuEntry {
  enum class Kind { Item, Separator, Submenu, ColumnBreak };
  Kind kind;
  std::string_view Caption;             // a menu caption: a single '&' is an accelerator, "&&" a literal '&'
  int Code;                             // the code the item carries; -1 for an item without an action and
                                        // for separators, submenus and column breaks
  std::span<const MenuEntry> Children;  // for Submenu
};

// `poptype` (handler `Setcon`): craft types in submenus by kind of craft. Some captions differ
// from CraftTypeTable's long names; codes 77 and 255 are not offered.
[[nodiscard]] std::span<const MenuEntry> PopTypeMenu();
// `Popass` (handler `SetAss`): the orders in two columns split by a ColumnBreak; it offers exactly
// the codes of OrderTable.
[[nodiscard]] std::span<const MenuEntry> PopAssMenu();

}  // namespace orlu::vocabulary
