/*
 * Defines the grid's setting codes as int32_t-backed unscoped enums, plus the button, shift-mask
 * and drop-effect constants. Because the enums are unscoped, members convert to plain integers and
 * are usable unqualified throughout orvex::flexgrid. Every member has an explicit number, so gaps
 * and jumps in a numbering are deliberate values, not positions. In the code shown, Subtotal,
 * Aggregate and Statistic use the subtotal codes, FlexNode uses the node and outline codes, and
 * GridActions uses the button constants.
 */
#pragma once
#include <cstdint>

namespace orvex::flexgrid {

// The grid's setting values. Members carry the grid's own names and numbers, so host code written
// against the grid reads the same here.

enum CellCheckedSettings : int32_t {
    flexNoCheckbox = 0,
    flexChecked = 1,
    flexUnchecked = 2,
    flexTSChecked = 3,
    flexTSUnchecked = 4,
    flexTSGrayed = 5,
};

// Property codes 0 through 27 run without a gap.
enum CellPropertySettings : int32_t {
    flexcpText = 0,
    flexcpTextStyle = 1,
    flexcpAlignment = 2,
    flexcpPicture = 3,
    flexcpPictureAlignment = 4,
    flexcpChecked = 5,
    flexcpBackColor = 6,
    flexcpForeColor = 7,
    flexcpFloodPercent = 8,
    flexcpFloodColor = 9,
    flexcpFont = 10,
    flexcpFontName = 11,
    flexcpFontSize = 12,
    flexcpFontBold = 13,
    flexcpFontItalic = 14,
    flexcpFontUnderline = 15,
    flexcpFontStrikethru = 16,
    flexcpFontWidth = 17,
    flexcpValue = 18,
    flexcpTextDisplay = 19,
    flexcpData = 20,
    flexcpCustomFormat = 21,
    flexcpLeft = 22,
    flexcpTop = 23,
    flexcpWidth = 24,
    flexcpHeight = 25,
    flexcpVariantValue = 26,
    flexcpRefresh = 27,
};

enum AlignmentSettings : int32_t {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};

enum AllowUserResizeSettings : int32_t {
    flexResizeNone = 0,
    flexResizeColumns = 1,
    flexResizeRows = 2,
    flexResizeBoth = 3,
    flexResizeBothUniform = 4,
};

enum AutoSizeSettings : int32_t {
    flexAutoSizeColWidth = 0,
    flexAutoSizeRowHeight = 1,
};

// The numbers jump from 14 to 20, 30 and 31, so a check against only the first and last member
// would accept numbers that name no member.
enum DataTypeSettings : int32_t {
    flexDTEmpty = 0,
    flexDTNull = 1,
    flexDTShort = 2,
    flexDTLong = 3,
    flexDTSingle = 4,
    flexDTDouble = 5,
    flexDTCurrency = 6,
    flexDTDate = 7,
    flexDTString = 8,
    flexDTDispatch = 9,
    flexDTError = 10,
    flexDTBoolean = 11,
    flexDTVariant = 12,
    flexDTUnknown = 13,
    flexDTDecimal = 14,
    flexDTLong8 = 20,
    flexDTStringC = 30,
    flexDTStringW = 31,
};

// The combined members are bitwise ORs of the others: flexExSortAndMove is 1|2, flexExSortShow is
// 1|4 and flexExSortShowAndMove is 1|2|4. flexExMoveRows takes its own bit, 8.
enum ExplorerBarSettings : int32_t {
    flexExNone = 0,
    flexExSort = 1,
    flexExMove = 2,
    flexExSortAndMove = 3,
    flexExSortShow = 5,
    flexExSortShowAndMove = 7,
    flexExMoveRows = 8,
};

// Each Leaf member is its counterpart plus 3: Complete 1→4, Simple 2→5, Symbols 3→6.
enum OutlineBarSettings : int32_t {
    flexOutlineBarNone = 0,
    flexOutlineBarComplete = 1,
    flexOutlineBarSimple = 2,
    flexOutlineBarSymbols = 3,
    flexOutlineBarCompleteLeaf = 4,
    flexOutlineBarSimpleLeaf = 5,
    flexOutlineBarSymbolsLeaf = 6,
};

enum EditableSettings : int32_t {
    flexEDNone = 0,
    flexEDKbd = 1,
    flexEDKbdMouse = 2,
};

// The Horz members 4–7 and the Vert members 8–11 repeat the flat, inset and raised order, with a
// skip member added at the end of each.
enum GridStyleSettings : int32_t {
    flexGridNone = 0,
    flexGridFlat = 1,
    flexGridInset = 2,
    flexGridRaised = 3,
    flexGridFlatHorz = 4,
    flexGridInsetHorz = 5,
    flexGridRaisedHorz = 6,
    flexGridSkipHorz = 7,
    flexGridFlatVert = 8,
    flexGridInsetVert = 9,
    flexGridRaisedVert = 10,
    flexGridSkipVert = 11,
    flexGridExplorer = 12,
    flexGridExcel = 13,
};

// flexScrollBarBoth equals Horizontal | Vertical.
enum ScrollBarsSettings : int32_t {
    flexScrollBarNone = 0,
    flexScrollBarHorizontal = 1,
    flexScrollBarVertical = 2,
    flexScrollBarBoth = 3,
};

enum SelModeSettings : int32_t {
    flexSelectionFree = 0,
    flexSelectionByRow = 1,
    flexSelectionByColumn = 2,
    flexSelectionListBox = 3,
};

enum RedrawSettings : int32_t {
    flexRDNone = 0,
    flexRDDirect = 1,
    flexRDBuffered = 2,
};

enum TabBehaviorSettings : int32_t {
    flexTabControls = 0,
    flexTabCells = 1,
};

// FlexNode::GetNode passes these codes to the grid's GetNodeRow and returns Nothing when no row is
// found.
enum NodeTypeSettings : int32_t {
    flexNTRoot = 0,
    flexNTParent = 1,
    flexNTFirstChild = 2,
    flexNTLastChild = 3,
    flexNTFirstSibling = 4,
    flexNTLastSibling = 5,
    flexNTPreviousSibling = 6,
    flexNTNextSibling = 7,
};

// How a node moves (FlexNode::Move).
enum NodeMoveSettings : int32_t {
    flexNMIn = 0,            // one level deeper, as the last child of the previous sibling
    flexNMOut = 1,           // one level up, after its parent's subtree
    flexNMUp = 2,            // before the previous sibling
    flexNMDown = 3,          // after the next sibling
    flexNMFirst = 4,         // first among its siblings
    flexNMLast = 5,          // last among its siblings
    flexNMChildOf = 6,       // last child of the relative node
};

// FlexNode::Expanded reports true only for flexOutlineExpanded, so flexOutlineSubtotals reads as
// not expanded. Setting it to false writes flexOutlineCollapsed.
enum CollapsedSettings : int32_t {
    flexOutlineExpanded = 0,
    flexOutlineSubtotals = 1,
    flexOutlineCollapsed = 2,
};

// Subtotal puts its rows before each group only for flexSTAbove; any other value puts them after.
enum SubtotalPositionSettings : int32_t {
    flexSTBelow = 0,
    flexSTAbove = 1,
};

// Subtotal and Aggregate accept flexSTNone through flexSTVar. None and Clear are actions, not
// statistics, so Aggregate returns 0 for them.
enum SubtotalSettings : int32_t {
    flexSTNone = 0,
    flexSTClear = 1,
    flexSTSum = 2,
    flexSTPercent = 3,
    flexSTCount = 4,
    flexSTAverage = 5,
    flexSTMax = 6,
    flexSTMin = 7,
    flexSTStd = 8,
    flexSTVar = 9,
};

enum FocusRectSettings : int32_t {
    flexFocusNone = 0,
    flexFocusLight = 1,
    flexFocusHeavy = 2,
    flexFocusSolid = 3,
    flexFocusRaised = 4,
    flexFocusInset = 5,
};

enum OleDragModeSettings : int32_t {
    flexOLEDragManual = 0,
    flexOLEDragAutomatic = 1,
};

enum OleDropModeSettings : int32_t {
    flexOLEDropNone = 0,
    flexOLEDropManual = 1,
    flexOLEDropAutomatic = 2,
};

enum SortSettings : int32_t {
    flexSortNone = 0,
    flexSortGenericAscending = 1,
    flexSortGenericDescending = 2,
    flexSortNumericAscending = 3,
    flexSortNumericDescending = 4,
    flexSortStringNoCaseAscending = 5,
    flexSortStringNoCaseDescending = 6,
    flexSortStringAscending = 7,
    flexSortStringDescending = 8,
    flexSortCustom = 9,
    flexSortUseColSort = 10,
};

// What SaveGrid and LoadGrid write or read.
enum SaveLoadSettings : int32_t {
    flexFileAll = 0,         // texts and formats
    flexFileData = 1,        // texts only
    flexFileFormat = 2,      // formats and layout only
};

enum MousePointerSettings : int32_t {
    flexDefault = 0,
    flexArrow = 1,
    flexCross = 2,
    flexIBeam = 3,
    flexIcon = 4,
    flexSize = 5,
    flexSizeNESW = 6,
    flexSizeNS = 7,
    flexSizeNWSE = 8,
    flexSizeEW = 9,
    flexUpArrow = 10,
    flexHourglass = 11,
    flexNoDrop = 12,
    flexArrowHourGlass = 13,
    flexArrowQuestion = 14,
    flexSizeAll = 15,
    flexPointerCopy = 50,
    flexPointerMove = 51,
    flexSizeHorz = 52,
    flexSizeVert = 53,
    flexHand = 54,           // the link pointer
    flexCustom = 99,
};

enum PictureAlignmentSettings : int32_t {
    flexPicAlignLeftTop = 0,
    flexPicAlignLeftCenter = 1,
    flexPicAlignLeftBottom = 2,
    flexPicAlignCenterTop = 3,
    flexPicAlignCenterCenter = 4,
    flexPicAlignCenterBottom = 5,
    flexPicAlignRightTop = 6,
    flexPicAlignRightCenter = 7,
    flexPicAlignRightBottom = 8,
    flexPicAlignStretch = 9,
    flexPicAlignTile = 10,
};

// Mouse buttons and shift masks of the input events.
inline constexpr int16_t flexLeftButton = 1;
// The button values are distinct bits and can be ORed. ClickCell and ClickAt default to
// flexLeftButton.
inline constexpr int16_t flexRightButton = 2;
inline constexpr int16_t flexMiddleButton = 4;
// The shift masks reuse the bit values of the buttons but are a separate argument. For example,
// Shift+Ctrl is 3.
inline constexpr int16_t flexShiftMask = 1;
inline constexpr int16_t flexCtrlMask = 2;
inline constexpr int16_t flexAltMask = 4;

// OLE drop effects carried by the drag events.
inline constexpr int32_t flexOLEDropEffectNone = 0;
// Copy and Move are separate bits, so both together is 3.
inline constexpr int32_t flexOLEDropEffectCopy = 1;
inline constexpr int32_t flexOLEDropEffectMove = 2;

}  // namespace orvex::flexgrid
