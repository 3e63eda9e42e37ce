#pragma once
#include <cstdint>

#include "platform/runtime/Error.h"

namespace orvex::flexgrid {

// The grid's errors. Every refusal reaches the caller as orvex::runtime::Error with one of these
// numbers and its text; numbers and texts follow the runtime's own where one fits.
//
//   number  text                                   raised when
//   5       "Invalid procedure call or argument"   a node move that cannot be made (no relative
//                                                  node, out of the top level, into a leaf);
//                                                  SetFocus on a hidden or disabled grid
//   7       "Out of memory"                        an allocation fails (Rows, Cols, AddItem, a cell
//                                                  written, LoadGrid), with the grid as it was
//   53, 70,  the runtime's file errors              SaveGrid or LoadGrid cannot open, read or
//   75, 76                                          write its file
//   321     "Invalid file format"                  LoadGrid reads a file that is not a saved grid
//   380     "Invalid property value"               a value outside its property's range (negative
//                                                  Rows, FixedRows above Rows, a setting number the
//                                                  property does not know, text for a number)
//   381     "Invalid property array index"         a row or column index outside the grid
//   30001   "No cell editor is open"               EditText, EditSelStart or EditSelLength while
//                                                  no editor is open
//   30002   "Row is not an outline node"           GetNode on a fixed row; a node object whose row
//                                                  was removed or whose grid is gone
//   383     "'Property' is read-only"              writing a read-only cell setting or member
//   438     "Object doesn't support this property or method"   a dispatch id the grid does not have
namespace flexerr {
inline constexpr int32_t InvalidArgument = 5;
inline constexpr int32_t InvalidFileFormat = 321;
inline constexpr int32_t InvalidValue = 380;
inline constexpr int32_t InvalidIndex = 381;
inline constexpr int32_t NoEditor = 30001;
inline constexpr int32_t NotANode = 30002;
}  // namespace flexerr

// The text of a grid error number.
const char* FlexErrorText(int32_t number);

// Raises the grid error with its text; the source is "FlexGrid".
[[noreturn]] void RaiseFlexError(int32_t number);

// Raises the runtime's error 7.
[[noreturn]] void RaiseOutOfMemory();

// A failed allocation becomes the runtime's error 7, never an abort.
using runtime::OrOutOfMemory;

}  // namespace orvex::flexgrid
