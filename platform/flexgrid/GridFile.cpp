#include "platform/flexgrid/GridFile.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <vector>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/flexgrid/FlexGridDetail.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Paths.h"

namespace orvex::flexgrid {
namespace {

constexpr const char* Header = "ORVEX FlexGrid 1";

// What a load may add in rows, columns and cells beyond those the grid holds, counted together: a few
// per byte of the file (a record of a cell takes ten bytes at the least, one of a row or a column more),
// or a million for any file, so that a small file cannot make the engine allocate a thousand times its
// size. A data file of an empty million-row grid, which SaveGrid writes in a few bytes, still loads.
constexpr int64_t ItemsPerFileByte = 4;
constexpr int64_t MinItemBudget = int64_t{1} << 20;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (true) {
        const size_t tab = line.find('\t', pos);
        fields.push_back(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
        if (tab == std::string::npos) break;
        pos = tab + 1;
    }
    return fields;
}

[[noreturn]] void BadFormat() { RaiseFlexError(flexerr::InvalidFileFormat); }

int32_t Number(const std::string& text) {
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used != text.size() || value < INT32_MIN || value > INT32_MAX) BadFormat();
        return static_cast<int32_t>(value);
    } catch (const std::logic_error&) {
        BadFormat();
    }
}

std::optional<int32_t> OptionalNumber(const std::string& text) {
    if (text == "-") return std::nullopt;
    return Number(text);
}

std::string Optional(const std::optional<int32_t>& value) { return value ? std::to_string(*value) : "-"; }

std::string FontText(const std::optional<FontValue>& font) {
    if (!font) return "-";
    std::ostringstream out;
    out << GridFile::Texts.Escape(font->Name) << ';' << font->Size << ';' << font->Bold << ';' << font->Italic << ';'
        << font->Underline << ';' << font->Strikethru << ';' << font->Width;
    return out.str();
}

std::optional<FontValue> ParseFont(const std::string& text) {
    if (text == "-") return std::nullopt;
    // The name may hold ";" itself; the six numbers after it never do, so they are taken from the end.
    std::vector<std::string> parts;
    size_t end = text.size();
    for (int number = 0; number < 6; ++number) {
        const size_t semicolon = end == 0 ? std::string::npos : text.rfind(';', end - 1);
        if (semicolon == std::string::npos) BadFormat();
        parts.insert(parts.begin(), text.substr(semicolon + 1, end - semicolon - 1));
        end = semicolon;
    }
    parts.insert(parts.begin(), text.substr(0, end));
    FontValue font;
    font.Name = GridFile::Texts.Unescape(parts[0]);
    try {
        font.Size = std::stod(parts[1]);
    } catch (const std::logic_error&) {
        BadFormat();
    }
    font.Bold = Number(parts[2]) != 0;
    font.Italic = Number(parts[3]) != 0;
    font.Underline = Number(parts[4]) != 0;
    font.Strikethru = Number(parts[5]) != 0;
    font.Width = Number(parts[6]);
    return font;
}

// The lines of the file, split at LF or CR LF (texts hold their own CR escaped, so a CR before an LF
// only ends a line); a last line end ends the last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const size_t cr = end > pos && end < text.size() && text[end - 1] == '\r' ? 1 : 0;
        lines.emplace_back(text, pos, end - pos - cr);
        pos = end + 1;
    }
    return lines;
}

// A value the grid's setter would refuse makes the file one that is not a saved grid.
template <class Check>
auto Checked(Check check) {
    try {
        return check();
    } catch (const runtime::Error&) {
        BadFormat();
    }
}

void CheckWhat(int32_t what) {
    if (what < flexFileAll || what > flexFileFormat) RaiseFlexError(flexerr::InvalidValue);
}

}  // namespace

void GridFile::Save(const FlexGrid& grid, const std::string& fileName, int32_t what, bool fixedCells) {
    CheckWhat(what);
    const auto path = win32::Paths::ToLinux(fileName);
    std::ostringstream out;
    const bool texts = what != flexFileFormat, formats = what != flexFileData;
    out << Header << '\n';
    out << "what\t" << what << '\t' << (fixedCells ? 1 : 0) << '\n';
    out << "size\t" << grid.Rows() << '\t' << grid.Cols() << '\t' << grid.fixedRows_ << '\t' << grid.fixedCols_ << '\n';
    if (formats) {
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            const auto& col = grid.cols_[static_cast<size_t>(c)];
            out << "col\t" << c << '\t' << Texts.Escape(col.Key) << '\t' << col.Width << '\t' << col.Hidden << '\t'
                << col.DataType << '\t' << col.Alignment << '\t' << col.FixedAlignment << '\t' << col.Sort << '\t'
                << Texts.Escape(col.Format) << '\t' << Texts.Escape(col.EditMask) << '\t' << Texts.Escape(col.ComboList)
                << '\n';
        }
        for (int32_t r = 0; r < grid.Rows(); ++r) {
            const auto& row = grid.rows_[static_cast<size_t>(r)];
            out << "row\t" << r << '\t' << row.Height << '\t' << row.Hidden << '\t' << row.OutlineLevel << '\t'
                << row.Subtotal << '\t' << static_cast<int>(row.Collapsed) << '\n';
        }
    }
    for (int32_t r = 0; r < grid.Rows(); ++r) {
        const auto& cells = grid.rows_[static_cast<size_t>(r)].Cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!fixedCells && (r < grid.fixedRows_ || static_cast<int32_t>(c) < grid.fixedCols_)) continue;
            if (texts && !cells[c].Text.empty()) {
                out << "text\t" << r << '\t' << c << '\t' << Texts.Escape(cells[c].Text) << '\n';
            }
            if (formats && cells[c].Style != CellStyleTable::Default) {
                const CellStyle& s = grid.styles_.Get(cells[c].Style);
                out << "style\t" << r << '\t' << c << '\t' << Optional(s.BackColor) << '\t' << Optional(s.ForeColor)
                    << '\t' << FontText(s.Font) << '\t' << s.Alignment << '\t' << s.TextStyle << '\t' << s.Checked
                    << '\t' << s.FloodPercent << '\t' << Optional(s.FloodColor) << '\t' << s.PictureAlignment << '\n';
            }
        }
    }
    out << "end\n";
    win32::FileReplacement::Replace(path, out.str());
}

void GridFile::Load(FlexGrid& grid, const std::string& fileName, int32_t what, bool fixedCells) {
    CheckWhat(what);
    OrOutOfMemory([&] {
        const std::string text = win32::FileSystem::ReadAllBytes(fileName);
        Read(grid, Lines(text), text.size(), what, fixedCells);
    });
}

void GridFile::Read(FlexGrid& grid, const std::vector<std::string>& lines, size_t fileBytes, int32_t what,
                    bool fixedCells) {
    if (lines.size() < 4 || lines[0] != Header || lines.back() != "end") BadFormat();
    const auto size = Fields(lines[2]);
    if (size.size() != 5 || size[0] != "size") BadFormat();
    const int32_t rows = Number(size[1]), cols = Number(size[2]), fixedRows = Number(size[3]),
                  fixedCols = Number(size[4]);
    if (rows < 0 || cols < 0 || fixedRows < 0 || fixedCols < 0 || fixedRows > rows || fixedCols > cols ||
        rows > FlexGrid::MaxRows || cols > FlexGrid::MaxCols)
        BadFormat();
    // A file that holds row or column formats has one for every row or column: one that asks for more
    // is damaged, however small (only a file without them may ask for many rows in a few bytes).
    const auto count = [&](std::string_view kind) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(kind); });
    };
    const auto rowLines = count("row\t"), colLines = count("col\t");
    if ((rowLines > 0 && rows > rowLines) || (colLines > 0 && cols > colLines)) BadFormat();

    // Read everything, through the setters' checks, before changing the grid, so that a damaged file
    // changes nothing.
    struct RowFormat {
        int32_t Row, Height, Level, Collapsed;
        bool Hidden, Subtotal;
    };
    struct CellRecord {
        int32_t Row, Col;
        std::string Text;
        CellStyle Style;
    };
    std::vector<std::pair<int32_t, FlexGrid::ColRecord>> colFormats;
    std::vector<RowFormat> rowFormats;
    std::vector<CellRecord> texts, styles;
    const auto index = [&](const std::string& field, int32_t count) {
        const int32_t value = Number(field);
        if (value < 0 || value >= count) BadFormat();
        return value;
    };
    for (size_t i = 3; i + 1 < lines.size(); ++i) {
        auto f = Fields(lines[i]);
        if (f[0] == "col" && f.size() == 12) {
            FlexGrid::ColRecord col;
            col.Key = Texts.Unescape(f[2]);
            col.Width = Checked([&] { return CheckedSize(Number(f[3])); });
            col.Hidden = Number(f[4]) != 0;
            col.DataType = Checked([&] { return CheckedDataType(Number(f[5])); });
            col.Alignment = Checked([&] { return CheckedAlignment(Number(f[6])); });
            const int32_t fixedAlignment = Number(f[7]);  // -1: follows the alignment
            col.FixedAlignment = fixedAlignment == -1 ? -1 : Checked([&] { return CheckedAlignment(fixedAlignment); });
            col.Sort = Checked([&] { return CheckedColSort(Number(f[8])); });
            col.Format = Texts.Unescape(f[9]);
            col.EditMask = Texts.Unescape(f[10]);
            col.ComboList = Texts.Unescape(f[11]);
            colFormats.emplace_back(index(f[1], cols), std::move(col));
        } else if (f[0] == "row" && f.size() == 7) {
            rowFormats.push_back({index(f[1], rows), Checked([&] { return CheckedSize(Number(f[2])); }),
                                  Checked([&] { return CheckedOutlineLevel(Number(f[4])); }),
                                  Checked([&] { return CheckedCollapsed(Number(f[6])); }), Number(f[3]) != 0,
                                  Number(f[5]) != 0});
        } else if (f[0] == "text" && f.size() == 4) {
            texts.push_back({index(f[1], rows), index(f[2], cols), Texts.Unescape(f[3]), {}});
        } else if (f[0] == "style" && f.size() == 12) {
            CellStyle style;
            style.BackColor = OptionalNumber(f[3]);
            style.ForeColor = OptionalNumber(f[4]);
            style.Font = ParseFont(f[5]);
            style.Alignment = Number(f[6]);
            style.TextStyle = Number(f[7]);
            style.Checked = Number(f[8]);
            style.FloodPercent = Number(f[9]);
            style.FloodColor = OptionalNumber(f[10]);
            style.PictureAlignment = Number(f[11]);
            Checked([&] { CheckStyle(style); });
            styles.push_back({index(f[1], rows), index(f[2], cols), {}, std::move(style)});
        } else {
            BadFormat();
        }
    }

    const bool loadTexts = what != flexFileFormat, loadFormats = what != flexFileData;
    const int32_t fixedRowsAfter = loadFormats ? fixedRows : grid.fixedRows_;
    const int32_t fixedColsAfter = loadFormats ? fixedCols : grid.fixedCols_;
    auto inScope = [&](int32_t r, int32_t c) { return fixedCells || (r >= fixedRowsAfter && c >= fixedColsAfter); };
    // The cells each row needs: up to the last one the file writes in it, not the grid's width, so that
    // what the load allocates follows what the file holds.
    std::vector<std::pair<int32_t, int32_t>> lastCols;  // (row, last column written), by row
    const auto written = [&](const std::vector<CellRecord>& records) {
        for (const auto& cell : records) {
            if (inScope(cell.Row, cell.Col)) lastCols.emplace_back(cell.Row, cell.Col);
        }
    };
    if (loadTexts) written(texts);
    if (loadFormats) written(styles);
    std::sort(lastCols.begin(), lastCols.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    lastCols.erase(std::unique(lastCols.begin(), lastCols.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   lastCols.end());
    int64_t newItems = std::max(0, rows - grid.Rows()) + std::max(0, cols - grid.Cols());
    for (const auto& [row, col] : lastCols) {
        const size_t held = row < grid.Rows() ? std::min(grid.rows_[static_cast<size_t>(row)].Cells.size(),
                                                         static_cast<size_t>(cols))
                                              : 0;
        newItems += std::max<int64_t>(0, int64_t{col} + 1 - static_cast<int64_t>(held));
    }
    if (newItems > std::max<int64_t>(MinItemBudget, ItemsPerFileByte * static_cast<int64_t>(fileBytes))) {
        RaiseOutOfMemory();
    }

    // The only large allocations come first, so that running out of memory leaves the grid as it was.
    grid.rows_.reserve(static_cast<size_t>(rows));
    grid.cols_.reserve(static_cast<size_t>(cols));
    if (grid.editWindow_ != 0) grid.CloseEditor();
    grid.Rows(rows);
    grid.Cols(cols);
    if (loadFormats) {
        grid.fixedRows_ = fixedRows;
        grid.fixedCols_ = fixedCols;
        grid.frozenRows_ = std::min(grid.frozenRows_, rows - fixedRows);
        grid.frozenCols_ = std::min(grid.frozenCols_, cols - fixedCols);
        grid.ClampCursorAndScroll();
    }
    for (int32_t r = 0; r < rows; ++r) {
        auto& cells = grid.rows_[static_cast<size_t>(r)].Cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!inScope(r, static_cast<int32_t>(c))) continue;
            if (loadTexts) cells.SetText(c, {});
            if (loadFormats) {
                cells.SetStyle(c, CellStyleTable::Default, grid.styles_.SameFont(cells[c].Style, CellStyleTable::Default));
            }
        }
    }
    for (const auto& [row, col] : lastCols) {
        auto& cells = grid.rows_[static_cast<size_t>(row)].Cells;
        if (static_cast<size_t>(col) >= cells.size()) cells.resize(static_cast<size_t>(col) + 1);
    }
    if (loadFormats) {
        for (auto& [c, format] : colFormats) {
            auto& col = grid.cols_[static_cast<size_t>(c)];
            col.Key = std::move(format.Key);
            col.Width = format.Width;
            col.Hidden = format.Hidden;
            col.DataType = format.DataType;
            col.Alignment = format.Alignment;
            col.FixedAlignment = format.FixedAlignment;
            col.Sort = format.Sort;
            col.Format = std::move(format.Format);
            col.EditMask = std::move(format.EditMask);
            col.ComboList = std::move(format.ComboList);
        }
        for (const RowFormat& format : rowFormats) {
            auto& row = grid.rows_[static_cast<size_t>(format.Row)];
            row.Height = format.Height;
            row.Hidden = format.Hidden;
            row.OutlineLevel = static_cast<int16_t>(format.Level);
            row.Subtotal = format.Subtotal;
            row.Collapsed = static_cast<uint8_t>(format.Collapsed);
        }
        grid.rowSizes_.Invalidate();
        grid.colSizes_.Invalidate();
        grid.ChangedRows(0);
        grid.ChangedCols(0);
        for (const auto& cell : styles) {
            if (!inScope(cell.Row, cell.Col)) continue;
            const uint32_t style = grid.styles_.Intern(cell.Style);
            CellRow& cells = grid.rows_[static_cast<size_t>(cell.Row)].Cells;
            const auto c = static_cast<size_t>(cell.Col);
            cells.SetStyle(c, style, grid.styles_.SameFont(cells[c].Style, style));
        }
    }
    if (!loadTexts) return;
    for (const auto& cell : texts) {
        if (inScope(cell.Row, cell.Col)) grid.SetText(cell.Row, cell.Col, cell.Text, false);
    }
    // The grid is whole before any handler hears of it; the events carry numbers only, and a handler
    // may change the grid between them.
    for (const auto& cell : texts) {
        if (inScope(cell.Row, cell.Col) && !cell.Text.empty()) {
            grid.Raise([&](FlexGridEvents& e) { e.CellChanged(cell.Row, cell.Col); });
        }
    }
}

}  // namespace orvex::flexgrid
