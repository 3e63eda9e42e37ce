// The design-time settings of DataGrid as its host form stores them: named entries of fixed types in a
// fixed order. Writing reads the child grid (and the control's own state) at that moment; reading applies
// each entry at once through the control's own setter, with the grid's current value as the default, so
// an entry missing from the bag leaves its member as it is.
#include "datagrid/DataGrid.h"

#include "platform/flexgrid/GridDispatch.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"

namespace orvex::datagrid {

using runtime::Variant;

namespace {

using Reader = Variant (*)(DataGrid&);
using Setter = void (*)(DataGrid&, const Variant&);

// One stored entry: the value written (already of the entry's type); the default on reading (nullptr:
// the entry is written but never read back); the setter applying a read value, converted to the type.
struct StoredProperty {
    const char* name;
    Reader written;
    Reader readDefault;
    Setter apply;
    // Written with readDefault as the bag's default, so stored only when the value differs from it.
    bool writtenWithDefault = false;
};

Variant Long(int32_t value) { return Variant(value); }

template <class T>
std::shared_ptr<T> ObjectOf(const Variant& value, bool nothingAllowed) {
    auto object = std::dynamic_pointer_cast<T>(value.AsObject());
    if (!object && (!nothingAllowed || value.AsObject())) runtime::Raise(runtime::err::TypeMismatch);
    return object;
}

// An entry whose written value and reading default are both the child grid's member.
constexpr StoredProperty GridEntry(const char* name, Reader read, Setter apply) { return {name, read, read, apply}; }

const StoredProperty StoredProperties[] = {
    GridEntry("AllowBigSelection", [](DataGrid& c) { return Variant(c.Grid()->AllowBigSelection()); },
              [](DataGrid& c, const Variant& v) { c.AllowBigSelection(runtime::CBool(v)); }),
    GridEntry("AllowSelection", [](DataGrid& c) { return Variant(c.Grid()->AllowSelection()); },
              [](DataGrid& c, const Variant& v) { c.AllowSelection(runtime::CBool(v)); }),
    GridEntry("AllowUserResizing", [](DataGrid& c) { return Long(c.Grid()->AllowUserResizing()); },
              [](DataGrid& c, const Variant& v) { c.AllowUserResizing(flexgrid::SettingOf<AllowUserResizeSettings>(v)); }),
    GridEntry("AutoSizeMode", [](DataGrid& c) { return Long(c.Grid()->AutoSizeMode()); },
              [](DataGrid& c, const Variant& v) { c.AutoSizeMode(flexgrid::SettingOf<AutoSizeSettings>(v)); }),
    GridEntry("BackColor", [](DataGrid& c) { return Long(c.Grid()->BackColor()); },
              [](DataGrid& c, const Variant& v) { c.BackColor(runtime::CLng(v)); }),
    // The selection colours are stored but not read back: the grid keeps its own.
    StoredProperty{"BackColorSel", [](DataGrid& c) { return Long(c.Grid()->BackColorSel()); }, nullptr, nullptr},
    GridEntry("BackColorFixed", [](DataGrid& c) { return Long(c.Grid()->BackColorFixed()); },
              [](DataGrid& c, const Variant& v) { c.BackColorFixed(runtime::CLng(v)); }),
    GridEntry("BackColorAlternate", [](DataGrid& c) { return Long(c.Grid()->BackColorAlternate()); },
              [](DataGrid& c, const Variant& v) { c.BackColorAlternate(runtime::CLng(v)); }),
    GridEntry("BackColorBkg", [](DataGrid& c) { return Long(c.Grid()->BackColorBkg()); },
              [](DataGrid& c, const Variant& v) { c.BackColorBkg(runtime::CLng(v)); }),
    GridEntry("ExplorerBar", [](DataGrid& c) { return Long(c.Grid()->ExplorerBar()); },
              [](DataGrid& c, const Variant& v) { c.ExplorerBar(flexgrid::SettingOf<ExplorerBarSettings>(v)); }),
    GridEntry("ExtendLastCol", [](DataGrid& c) { return Variant(c.Grid()->ExtendLastCol()); },
              [](DataGrid& c, const Variant& v) { c.ExtendLastCol(runtime::CBool(v)); }),
    GridEntry("OutlineBar", [](DataGrid& c) { return Long(c.Grid()->OutlineBar()); },
              [](DataGrid& c, const Variant& v) { c.OutlineBar(flexgrid::SettingOf<OutlineBarSettings>(v)); }),
    GridEntry("ForeColor", [](DataGrid& c) { return Long(c.Grid()->ForeColor()); },
              [](DataGrid& c, const Variant& v) { c.ForeColor(runtime::CLng(v)); }),
    StoredProperty{"ForeColorSel", [](DataGrid& c) { return Long(c.Grid()->ForeColorSel()); }, nullptr, nullptr},
    // Read from the grid itself: the control's Editable getter also sets TabBehavior.
    GridEntry("Editable", [](DataGrid& c) { return Long(c.Grid()->Editable()); },
              [](DataGrid& c, const Variant& v) { c.Editable(flexgrid::SettingOf<EditableSettings>(v)); }),
    // The control's own state, stored only when it differs from the child grid's.
    StoredProperty{"Enabled", [](DataGrid& c) { return Variant(c.Enabled()); },
                   [](DataGrid& c) { return Variant(c.Grid()->Enabled()); },
                   [](DataGrid& c, const Variant& v) { c.Enabled(runtime::CBool(v)); }, true},
    GridEntry("GridLines", [](DataGrid& c) { return Long(c.Grid()->GridLines()); },
              [](DataGrid& c, const Variant& v) { c.GridLines(flexgrid::SettingOf<GridStyleSettings>(v)); }),
    GridEntry("Rows", [](DataGrid& c) { return Long(c.Grid()->Rows()); },
              [](DataGrid& c, const Variant& v) { c.Rows(runtime::CLng(v)); }),
    GridEntry("Cols", [](DataGrid& c) { return Long(c.Grid()->Cols()); },
              [](DataGrid& c, const Variant& v) { c.Cols(runtime::CLng(v)); }),
    GridEntry("FixedRows", [](DataGrid& c) { return Long(c.Grid()->FixedRows()); },
              [](DataGrid& c, const Variant& v) { c.FixedRows(runtime::CLng(v)); }),
    GridEntry("FixedCols", [](DataGrid& c) { return Long(c.Grid()->FixedCols()); },
              [](DataGrid& c, const Variant& v) { c.FixedCols(runtime::CLng(v)); }),
    GridEntry("FrozenRows", [](DataGrid& c) { return Long(c.Grid()->FrozenRows()); },
              [](DataGrid& c, const Variant& v) { c.FrozenRows(runtime::CLng(v)); }),
    GridEntry("FrozenCols", [](DataGrid& c) { return Long(c.Grid()->FrozenCols()); },
              [](DataGrid& c, const Variant& v) { c.FrozenCols(runtime::CLng(v)); }),
    GridEntry("FocusRect", [](DataGrid& c) { return Long(c.Grid()->FocusRect()); },
              [](DataGrid& c, const Variant& v) { c.FocusRect(flexgrid::SettingOf<FocusRectSettings>(v)); }),
    GridEntry("Font", [](DataGrid& c) { return Variant(c.Grid()->Font()); },
              [](DataGrid& c, const Variant& v) {
                  runtime::StdFontPtr font = ObjectOf<runtime::StdFont>(v, false);
                  c.Font(font);
              }),
    GridEntry("FontName", [](DataGrid& c) { return Variant(c.Grid()->FontName()); },
              [](DataGrid& c, const Variant& v) { c.FontName(runtime::CStr(v)); }),
    GridEntry("FontSize", [](DataGrid& c) { return Variant(c.Grid()->FontSize()); },
              [](DataGrid& c, const Variant& v) { c.FontSize(runtime::CSng(v)); }),
    GridEntry("ScrollBars", [](DataGrid& c) { return Long(c.Grid()->ScrollBars()); },
              [](DataGrid& c, const Variant& v) { c.ScrollBars(flexgrid::SettingOf<ScrollBarsSettings>(v)); }),
    GridEntry("SelectionMode", [](DataGrid& c) { return Long(c.Grid()->SelectionMode()); },
              [](DataGrid& c, const Variant& v) { c.SelectionMode(flexgrid::SettingOf<SelModeSettings>(v)); }),
    StoredProperty{"RecordSource", [](DataGrid& c) { return Variant(c.RecordSource()); },
                   [](DataGrid&) { return Variant(""); },
                   [](DataGrid& c, const Variant& v) { c.RecordSource(runtime::CStr(v)); }},
    GridEntry("TabBehavior", [](DataGrid& c) { return Long(c.Grid()->TabBehavior()); },
              [](DataGrid& c, const Variant& v) { c.TabBehavior(flexgrid::SettingOf<TabBehaviorSettings>(v)); }),
    StoredProperty{"LoadFields", [](DataGrid& c) { return Long(c.LoadFields()); },
                   [](DataGrid&) { return Long(dgLoadAsColumns); },
                   [](DataGrid& c, const Variant& v) { c.LoadFields(flexgrid::SettingOf<LoadFieldsSettings>(v)); }},
    StoredProperty{"LoadAlternateRows", [](DataGrid& c) { return Variant(c.LoadAlternateRows()); },
                   [](DataGrid&) { return Variant(false); },
                   [](DataGrid& c, const Variant& v) { c.LoadAlternateRows(runtime::CBool(v)); }},
    GridEntry("WallPaper", [](DataGrid& c) { return Variant(c.Grid()->WallPaper()); },
              [](DataGrid& c, const Variant& v) { c.WallPaper(ObjectOf<runtime::StdPicture>(v, true)); }),
    GridEntry("WallPaperAlignment", [](DataGrid& c) { return Long(c.Grid()->WallPaperAlignment()); },
              [](DataGrid& c, const Variant& v) {
                  c.WallPaperAlignment(flexgrid::SettingOf<PictureAlignmentSettings>(v));
              }),
    GridEntry("WordWrap", [](DataGrid& c) { return Variant(c.Grid()->WordWrap()); },
              [](DataGrid& c, const Variant& v) { c.WordWrap(runtime::CBool(v)); }),
    GridEntry("OLEDragMode", [](DataGrid& c) { return Long(c.Grid()->OLEDragMode()); },
              [](DataGrid& c, const Variant& v) { c.OLEDragMode(flexgrid::SettingOf<OleDragModeSettings>(v)); }),
    GridEntry("OLEDropMode", [](DataGrid& c) { return Long(c.Grid()->OLEDropMode()); },
              [](DataGrid& c, const Variant& v) { c.OLEDropMode(flexgrid::SettingOf<OleDropModeSettings>(v)); }),
    GridEntry("ToolTip", [](DataGrid& c) { return Variant(c.ToolTip()); },
              [](DataGrid& c, const Variant& v) { c.ToolTip(runtime::CStr(v)); }),
};

}  // namespace

void DataGrid::WriteProperties(forms::PropertyBag& bag) {
    for (const StoredProperty& entry : StoredProperties) {
        if (entry.writtenWithDefault) {
            bag.WriteProperty(entry.name, entry.written(*this), entry.readDefault(*this));
        } else {
            bag.WriteProperty(entry.name, entry.written(*this));
        }
    }
}

// Each value goes through the control's setter and so through the grid's bounds (a Rows or Cols beyond
// the grid's MaxRows or MaxCols is 380); an allocation that fails on the way is error 7.
void DataGrid::ReadProperties(forms::PropertyBag& bag) {
    flexgrid::OrOutOfMemory([&] {
        for (const StoredProperty& entry : StoredProperties) {
            if (!entry.apply) continue;
            entry.apply(*this, bag.ReadProperty(entry.name, entry.readDefault(*this)));
        }
    });
}

}  // namespace orvex::datagrid
