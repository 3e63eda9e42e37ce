#include "platform/flexgrid/GridFile.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <vector>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Paths.h"

namespace orvex::flexgrid {
namespace {

constexpr const char* Header = "ORVEX FlexGrid 1";

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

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
    out << Escape(font->Name) << ';' << font->Size << ';' << font->Bold << ';' << font->Italic << ';'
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
    font.Name = Unescape(parts[0]);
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
    // Only what the grid's font takes: a size or width beyond it would overflow every measure.
    if (!(font.Size > 0 && font.Size <= FlexGrid::MaxFontSize) || font.Width < 0 || font.Width > FlexGrid::MaxFontWidth)
        BadFormat();
    return font;
}

// The lines of the file, split at LF; a last LF ends the last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        lines.emplace_back(text, pos, end - pos);
        pos = end + 1;
    }
    return lines;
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
            out << "col\t" << c << '\t' << Escape(col.Key) << '\t' << col.Width << '\t' << col.Hidden << '\t'
                << col.DataType << '\t' << col.Alignment << '\t' << col.FixedAlignment << '\t' << col.Sort << '\t'
                << Escape(col.Format) << '\t' << Escape(col.EditMask) << '\t' << Escape(col.ComboList) << '\n';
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
                out << "text\t" << r << '\t' << c << '\t' << Escape(cells[c].Text) << '\n';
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
    try {
        Read(grid, Lines(win32::FileSystem::ReadAllBytes(fileName)), what, fixedCells);
    } catch (const std::bad_alloc&) {
        runtime::Raise(runtime::err::OutOfMemory);
    }
}

void GridFile::Read(FlexGrid& grid, const std::vector<std::string>& lines, int32_t what, bool fixedCells) {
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

    // Read everything before changing the grid, so that a damaged file changes nothing.
    struct CellRecord {
        int32_t Row, Col;
        std::string Text;
        CellStyle Style;
    };
    std::vector<std::vector<std::string>> colRecords, rowRecords;
    std::vector<CellRecord> texts, styles;
    auto cellAt = [&](const std::vector<std::string>& f) {
        const int32_t r = Number(f[1]), c = Number(f[2]);
        if (r < 0 || r >= rows || c < 0 || c >= cols) BadFormat();
        return std::pair(r, c);
    };
    for (size_t i = 3; i + 1 < lines.size(); ++i) {
        auto f = Fields(lines[i]);
        if (f[0] == "col" && f.size() == 12) {
            if (Number(f[1]) < 0 || Number(f[1]) >= cols) BadFormat();
            colRecords.push_back(std::move(f));
        } else if (f[0] == "row" && f.size() == 7) {
            if (Number(f[1]) < 0 || Number(f[1]) >= rows) BadFormat();
            rowRecords.push_back(std::move(f));
        } else if (f[0] == "text" && f.size() == 4) {
            auto [r, c] = cellAt(f);
            texts.push_back({r, c, Unescape(f[3]), {}});
        } else if (f[0] == "style" && f.size() == 12) {
            auto [r, c] = cellAt(f);
            CellStyle s;
            s.BackColor = OptionalNumber(f[3]);
            s.ForeColor = OptionalNumber(f[4]);
            s.Font = ParseFont(f[5]);
            s.Alignment = Number(f[6]);
            s.TextStyle = Number(f[7]);
            s.Checked = Number(f[8]);
            s.FloodPercent = Number(f[9]);
            s.FloodColor = OptionalNumber(f[10]);
            s.PictureAlignment = Number(f[11]);
            styles.push_back({r, c, {}, std::move(s)});
        } else {
            BadFormat();
        }
    }

    const bool loadTexts = what != flexFileFormat, loadFormats = what != flexFileData;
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
    auto inScope = [&](int32_t r, int32_t c) { return fixedCells || (r >= grid.fixedRows_ && c >= grid.fixedCols_); };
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
    if (loadFormats) {
        for (const auto& f : colRecords) {
            auto& col = grid.cols_[static_cast<size_t>(Number(f[1]))];
            col.Key = Unescape(f[2]);
            col.Width = Number(f[3]);
            col.Hidden = Number(f[4]) != 0;
            col.DataType = Number(f[5]);
            col.Alignment = Number(f[6]);
            col.FixedAlignment = Number(f[7]);
            col.Sort = Number(f[8]);
            col.Format = Unescape(f[9]);
            col.EditMask = Unescape(f[10]);
            col.ComboList = Unescape(f[11]);
        }
        for (const auto& f : rowRecords) {
            auto& row = grid.rows_[static_cast<size_t>(Number(f[1]))];
            row.Height = Number(f[2]);
            row.Hidden = Number(f[3]) != 0;
            row.OutlineLevel = static_cast<int16_t>(Number(f[4]));
            row.Subtotal = Number(f[5]) != 0;
            row.Collapsed = static_cast<uint8_t>(Number(f[6]));
        }
        grid.rowSizes_.Invalidate();
        grid.colSizes_.Invalidate();
        grid.ChangedRows(0);
        grid.ChangedCols(0);
        for (const auto& cell : styles) {
            if (inScope(cell.Row, cell.Col)) {
                const uint32_t style = grid.styles_.Intern(cell.Style);
                CellRow& cells = grid.CellsUpTo(cell.Row, cell.Col);
                const auto c = static_cast<size_t>(cell.Col);
                cells.SetStyle(c, style, grid.styles_.SameFont(cells[c].Style, style));
            }
        }
    }
    if (loadTexts) {
        for (const auto& cell : texts) {
            if (inScope(cell.Row, cell.Col)) grid.SetText(cell.Row, cell.Col, cell.Text);
        }
    }
}

}  // namespace orvex::flexgrid
