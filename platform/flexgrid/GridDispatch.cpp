#include "platform/flexgrid/GridDispatch.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::flexgrid {
namespace {

using runtime::Variant;
using Getter = Variant (*)(const FlexGrid&);
using Setter = void (*)(FlexGrid&, const Variant&);

struct Entry {
    int32_t Dispid;
    Getter Get;
    Setter Set;  // nullptr: read-only
};

int32_t Long(const Variant& v) { return runtime::CLng(v); }
bool Bool(const Variant& v) { return runtime::CBool(v); }

// Sorted by dispatch identifier, each once: Find searches it by halves.
constexpr std::array Table = {
    Entry{-521, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.MousePointer()); },
          [](FlexGrid& g, const Variant& v) { g.MousePointer(SettingOf<MousePointerSettings>(v)); }},
    Entry{-515, [](const FlexGrid& g) -> Variant { return g.hwnd(); }, nullptr},
    Entry{-513, [](const FlexGrid& g) -> Variant { return g.ForeColor(); },
          [](FlexGrid& g, const Variant& v) { g.ForeColor(Long(v)); }},
    Entry{-512, [](const FlexGrid& g) -> Variant { return Variant(g.Font()); },
          [](FlexGrid& g, const Variant& v) { g.Font(std::dynamic_pointer_cast<runtime::StdFont>(v.AsObject())); }},
    Entry{-504, [](const FlexGrid& g) -> Variant { return g.BorderStyle(); },
          [](FlexGrid& g, const Variant& v) { g.BorderStyle(Long(v)); }},
    Entry{-501, [](const FlexGrid& g) -> Variant { return g.BackColor(); },
          [](FlexGrid& g, const Variant& v) { g.BackColor(Long(v)); }},
    Entry{0, [](const FlexGrid& g) -> Variant { return g.Text(); },
          [](FlexGrid& g, const Variant& v) { g.Text(runtime::CStr(v)); }},
    Entry{1, [](const FlexGrid& g) -> Variant { return g.FontName(); },
          [](FlexGrid& g, const Variant& v) { g.FontName(runtime::CStr(v)); }},
    Entry{2, [](const FlexGrid& g) -> Variant { return g.FontSize(); },
          [](FlexGrid& g, const Variant& v) { g.FontSize(runtime::CDbl(v)); }},
    Entry{3, [](const FlexGrid& g) -> Variant { return g.FontBold(); },
          [](FlexGrid& g, const Variant& v) { g.FontBold(Bool(v)); }},
    Entry{4, [](const FlexGrid& g) -> Variant { return g.FontItalic(); },
          [](FlexGrid& g, const Variant& v) { g.FontItalic(Bool(v)); }},
    Entry{5, [](const FlexGrid& g) -> Variant { return g.FontStrikethru(); },
          [](FlexGrid& g, const Variant& v) { g.FontStrikethru(Bool(v)); }},
    Entry{6, [](const FlexGrid& g) -> Variant { return g.FontUnderline(); },
          [](FlexGrid& g, const Variant& v) { g.FontUnderline(Bool(v)); }},
    Entry{7, [](const FlexGrid& g) -> Variant { return g.Rows(); }, [](FlexGrid& g, const Variant& v) { g.Rows(Long(v)); }},
    Entry{8, [](const FlexGrid& g) -> Variant { return g.Cols(); }, [](FlexGrid& g, const Variant& v) { g.Cols(Long(v)); }},
    Entry{11, [](const FlexGrid& g) -> Variant { return g.FixedRows(); },
          [](FlexGrid& g, const Variant& v) { g.FixedRows(Long(v)); }},
    Entry{12, [](const FlexGrid& g) -> Variant { return g.FixedCols(); },
          [](FlexGrid& g, const Variant& v) { g.FixedCols(Long(v)); }},
    Entry{17, [](const FlexGrid& g) -> Variant { return g.Row(); }, [](FlexGrid& g, const Variant& v) { g.Row(Long(v)); }},
    Entry{18, [](const FlexGrid& g) -> Variant { return g.Col(); }, [](FlexGrid& g, const Variant& v) { g.Col(Long(v)); }},
    Entry{20, [](const FlexGrid& g) -> Variant { return g.BackColorFixed(); },
          [](FlexGrid& g, const Variant& v) { g.BackColorFixed(Long(v)); }},
    Entry{21, [](const FlexGrid& g) -> Variant { return g.ForeColorFixed(); },
          [](FlexGrid& g, const Variant& v) { g.ForeColorFixed(Long(v)); }},
    Entry{22, [](const FlexGrid& g) -> Variant { return g.BackColorSel(); },
          [](FlexGrid& g, const Variant& v) { g.BackColorSel(Long(v)); }},
    Entry{23, [](const FlexGrid& g) -> Variant { return g.ForeColorSel(); },
          [](FlexGrid& g, const Variant& v) { g.ForeColorSel(Long(v)); }},
    Entry{24, [](const FlexGrid& g) -> Variant { return g.BackColorBkg(); },
          [](FlexGrid& g, const Variant& v) { g.BackColorBkg(Long(v)); }},
    Entry{25, [](const FlexGrid& g) -> Variant { return g.WordWrap(); },
          [](FlexGrid& g, const Variant& v) { g.WordWrap(Bool(v)); }},
    Entry{28, [](const FlexGrid& g) -> Variant { return g.ScrollTrack(); },
          [](FlexGrid& g, const Variant& v) { g.ScrollTrack(Bool(v)); }},
    Entry{29, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.FocusRect()); },
          [](FlexGrid& g, const Variant& v) { g.FocusRect(SettingOf<FocusRectSettings>(v)); }},
    Entry{31, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.Redraw()); },
          [](FlexGrid& g, const Variant& v) { g.Redraw(SettingOf<RedrawSettings>(v)); }},
    Entry{32, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.ScrollBars()); },
          [](FlexGrid& g, const Variant& v) { g.ScrollBars(SettingOf<ScrollBarsSettings>(v)); }},
    Entry{33, [](const FlexGrid& g) -> Variant { return g.MouseRow(); }, nullptr},
    Entry{34, [](const FlexGrid& g) -> Variant { return g.MouseCol(); }, nullptr},
    Entry{35, [](const FlexGrid& g) -> Variant { return g.CellLeft(); }, nullptr},
    Entry{36, [](const FlexGrid& g) -> Variant { return g.CellTop(); }, nullptr},
    Entry{37, [](const FlexGrid& g) -> Variant { return g.CellWidth(); }, nullptr},
    Entry{38, [](const FlexGrid& g) -> Variant { return g.CellHeight(); }, nullptr},
    Entry{39, [](const FlexGrid& g) -> Variant { return g.RowHeightMin(); },
          [](FlexGrid& g, const Variant& v) { g.RowHeightMin(Long(v)); }},
    Entry{41, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.GridLines()); },
          [](FlexGrid& g, const Variant& v) { g.GridLines(SettingOf<GridStyleSettings>(v)); }},
    Entry{42, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.GridLinesFixed()); },
          [](FlexGrid& g, const Variant& v) { g.GridLinesFixed(SettingOf<GridStyleSettings>(v)); }},
    Entry{43, [](const FlexGrid& g) -> Variant { return g.GridColor(); },
          [](FlexGrid& g, const Variant& v) { g.GridColor(Long(v)); }},
    Entry{44, [](const FlexGrid& g) -> Variant { return g.GridColorFixed(); },
          [](FlexGrid& g, const Variant& v) { g.GridColorFixed(Long(v)); }},
    Entry{59, [](const FlexGrid& g) -> Variant { return g.Clip(); },
          [](FlexGrid& g, const Variant& v) { g.Clip(runtime::CStr(v)); }},
    Entry{60, [](const FlexGrid&) -> Variant { runtime::Raise(runtime::err::NotSupported); },
          [](FlexGrid& g, const Variant& v) { g.Sort(SettingOf<SortSettings>(v)); }},
    Entry{61, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.SelectionMode()); },
          [](FlexGrid& g, const Variant& v) { g.SelectionMode(SettingOf<SelModeSettings>(v)); }},
    Entry{65, [](const FlexGrid& g) -> Variant { return g.AllowBigSelection(); },
          [](FlexGrid& g, const Variant& v) { g.AllowBigSelection(Bool(v)); }},
    Entry{66, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.AllowUserResizing()); },
          [](FlexGrid& g, const Variant& v) { g.AllowUserResizing(SettingOf<AllowUserResizeSettings>(v)); }},
    Entry{71, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.Editable()); },
          [](FlexGrid& g, const Variant& v) { g.Editable(SettingOf<EditableSettings>(v)); }},
    Entry{72, [](const FlexGrid& g) -> Variant { return g.ComboList(); },
          [](FlexGrid& g, const Variant& v) { g.ComboList(runtime::CStr(v)); }},
    Entry{77, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.SubtotalPosition()); },
          [](FlexGrid& g, const Variant& v) { g.SubtotalPosition(SettingOf<SubtotalPositionSettings>(v)); }},
    Entry{82, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.OutlineBar()); },
          [](FlexGrid& g, const Variant& v) { g.OutlineBar(SettingOf<OutlineBarSettings>(v)); }},
    Entry{84, [](const FlexGrid& g) -> Variant { return g.GridLineWidth(); },
          [](FlexGrid& g, const Variant& v) { g.GridLineWidth(Long(v)); }},
    Entry{88, [](const FlexGrid& g) -> Variant { return g.ExtendLastCol(); },
          [](FlexGrid& g, const Variant& v) { g.ExtendLastCol(Bool(v)); }},
    Entry{89, [](const FlexGrid& g) -> Variant { return g.ClientWidth(); }, nullptr},
    Entry{90, [](const FlexGrid& g) -> Variant { return g.ClientHeight(); }, nullptr},
    Entry{91, [](const FlexGrid& g) -> Variant { return g.EditText(); },
          [](FlexGrid& g, const Variant& v) { g.EditText(runtime::CStr(v)); }},
    Entry{93, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.AutoSizeMode()); },
          [](FlexGrid& g, const Variant& v) { g.AutoSizeMode(SettingOf<AutoSizeSettings>(v)); }},
    Entry{96, [](const FlexGrid& g) -> Variant { return g.BackColorAlternate(); },
          [](FlexGrid& g, const Variant& v) { g.BackColorAlternate(Long(v)); }},
    Entry{99, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.OLEDragMode()); },
          [](FlexGrid& g, const Variant& v) { g.OLEDragMode(SettingOf<OleDragModeSettings>(v)); }},
    Entry{100, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.OLEDropMode()); },
          [](FlexGrid& g, const Variant& v) { g.OLEDropMode(SettingOf<OleDropModeSettings>(v)); }},
    Entry{101, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.TabBehavior()); },
          [](FlexGrid& g, const Variant& v) { g.TabBehavior(SettingOf<TabBehaviorSettings>(v)); }},
    Entry{103, [](const FlexGrid& g) -> Variant { return g.AllowSelection(); },
          [](FlexGrid& g, const Variant& v) { g.AllowSelection(Bool(v)); }},
    Entry{109, [](const FlexGrid& g) -> Variant { return g.RowHeightMax(); },
          [](FlexGrid& g, const Variant& v) { g.RowHeightMax(Long(v)); }},
    Entry{111, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.ExplorerBar()); },
          [](FlexGrid& g, const Variant& v) { g.ExplorerBar(SettingOf<ExplorerBarSettings>(v)); }},
    Entry{113, [](const FlexGrid& g) -> Variant { return g.EditSelStart(); },
          [](FlexGrid& g, const Variant& v) { g.EditSelStart(Long(v)); }},
    Entry{114, [](const FlexGrid& g) -> Variant { return g.EditSelLength(); },
          [](FlexGrid& g, const Variant& v) { g.EditSelLength(Long(v)); }},
    Entry{116, [](const FlexGrid& g) -> Variant { return g.EditMaxLength(); },
          [](FlexGrid& g, const Variant& v) { g.EditMaxLength(Long(v)); }},
    Entry{167, [](const FlexGrid& g) -> Variant { return g.SelectedRows(); }, nullptr},
    Entry{182, [](const FlexGrid& g) -> Variant { return g.ClipSeparators(); },
          [](FlexGrid& g, const Variant& v) { g.ClipSeparators(runtime::CStr(v)); }},
    Entry{188, [](const FlexGrid& g) -> Variant { return g.FrozenRows(); },
          [](FlexGrid& g, const Variant& v) { g.FrozenRows(Long(v)); }},
    Entry{189, [](const FlexGrid& g) -> Variant { return g.FrozenCols(); },
          [](FlexGrid& g, const Variant& v) { g.FrozenCols(Long(v)); }},
    Entry{191, [](const FlexGrid& g) -> Variant { return g.BackColorFrozen(); },
          [](FlexGrid& g, const Variant& v) { g.BackColorFrozen(Long(v)); }},
    Entry{192, [](const FlexGrid& g) -> Variant { return g.ForeColorFrozen(); },
          [](FlexGrid& g, const Variant& v) { g.ForeColorFrozen(Long(v)); }},
    Entry{200, [](const FlexGrid& g) -> Variant { return g.EditWindow(); }, nullptr},
    Entry{201, [](const FlexGrid& g) -> Variant { return g.WallPaper() ? Variant(g.WallPaper()) : Variant(nullptr); },
          [](FlexGrid& g, const Variant& v) {
              g.WallPaper(std::dynamic_pointer_cast<runtime::StdPicture>(v.AsObject()));
          }},
    Entry{202, [](const FlexGrid& g) -> Variant { return static_cast<int32_t>(g.WallPaperAlignment()); },
          [](FlexGrid& g, const Variant& v) { g.WallPaperAlignment(SettingOf<PictureAlignmentSettings>(v)); }},
};
static_assert(std::ranges::adjacent_find(Table, std::greater_equal<>(), &Entry::Dispid) == Table.end(),
              "the dispatch table is sorted by identifier, each once");

const Entry& Find(int32_t dispid) {
    auto found = std::lower_bound(Table.begin(), Table.end(), dispid,
                                  [](const Entry& e, int32_t id) { return e.Dispid < id; });
    if (found == Table.end() || found->Dispid != dispid) runtime::Raise(runtime::err::NotSupported);
    return *found;
}

}  // namespace

Variant GetByDispid(const FlexGrid& grid, int32_t dispid) { return Find(dispid).Get(grid); }

void SetByDispid(FlexGrid& grid, int32_t dispid, const Variant& value) {
    const Entry& entry = Find(dispid);
    if (!entry.Set) runtime::Raise(runtime::err::PropertyReadOnly);
    entry.Set(grid, value);
}

}  // namespace orvex::flexgrid
