/*
 * Prints a FlexGrid as a PDF drawn with cairo, then opens or spools it. PrintGrid checks the
 * orientation and margins, has GridPageLayout cut the grid into pages, and calls DrawPage for each
 * page. DrawPage walks the page's rows and columns in twips and hands each cell to DrawCell in
 * points. Cairo streams the PDF through WritePdf into a FileReplacement, which is committed only
 * after the surface finishes without error.
 */
#include "platform/suite/GridPrinter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/flexgrid/FlexGrid.h"
#include "platform/runtime/Error.h"
#include "platform/suite/CellPicture.h"
#include "platform/suite/GridPageLayout.h"
#include "platform/suite/PrintOutput.h"
#include "platform/win32/FileDescriptor.h"
#include "platform/win32/FileError.h"
#include "platform/win32/FileReplacement.h"
#include "platform/win32/Shell.h"

namespace orvex::suite {
namespace {

// Sizes in twips (20 to the point, 1440 to the inch).
constexpr int32_t LetterWidth = 12240;
constexpr int32_t LetterHeight = 15840;
// Twips held for the title above the grid and for the page number below it; PrintGrid takes both
// from the height handed to the layout.
constexpr int32_t TitleBlock = 400;
constexpr int32_t FooterBlock = 280;
// Half an inch: the width inside the margins, and the height left after the blocks, must each
// reach it.
constexpr int32_t SmallestArea = 720;
constexpr double CellFontSize = 8.0;
constexpr double TitleFontSize = 12.0;
constexpr double CellPadding = 2.0;

// A twip is a twentieth of a point, and a himetric unit is 0.01 mm, with 2540 of them making an
// inch of 72 points. So 1440 twips give 72 points.
constexpr double PointsPerTwip = 1.0 / 20, PointsPerHimetric = 72.0 / 2540;

double Points(int32_t length, double pointsPerUnit = PointsPerTwip) { return length * pointsPerUnit; }

// The colour an OLE colour stands for; system colours take the usual desktop defaults.
uint32_t Resolve(uint32_t color) {
    // With bit 31 clear, the low three bytes are the colour itself; with it set, the low byte
    // picks a system colour.
    if ((color & 0x80000000u) == 0) return color & 0xFFFFFFu;
    switch (color & 0xFFu) {
        case 0x05: return 0xFFFFFF;  // window
        case 0x0D: return 0xD77800;  // highlight
        case 0x0E: return 0xFFFFFF;  // highlight text
        case 0x0F: return 0xF0F0F0;  // button face
        case 0x10: return 0xA0A0A0;  // button shadow
        case 0x11: return 0x6D6D6D;  // grey text
        case 0x18: return 0xE1FFFF;  // tool tip
        default: return 0x000000;    // texts, frames and the rest
    }
}

void SetColor(cairo_t* cr, uint32_t ole) {
    uint32_t bgr = Resolve(ole);
    // Red sits in the low byte, then green, then blue: 0x0000FF gives pure red and 0xFF0000 pure
    // blue.
    cairo_set_source_rgb(cr, (bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0, ((bgr >> 16) & 0xFF) / 255.0);
}

void SelectFont(cairo_t* cr, double size, bool bold, bool italic) {
    cairo_select_font_face(cr, "Sans", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

std::vector<std::string> Lines(const std::string& text) {
    // Starts with one line, so empty text still draws as one empty line. Each line feed opens
    // another line, carriage returns are dropped and tabs become single spaces.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c == '\t' ? ' ' : c;
        }
    }
    return lines;
}

// Writes one line of text with its left edge at x and its baseline at y.
void ShowLine(cairo_t* cr, const std::string& line, double x, double y, bool underline) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, line.c_str());
    if (!underline) return;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, x, y + 1.5);
    cairo_line_to(cr, x + extents.x_advance, y + 1.5);
    cairo_stroke(cr);
}

// The picture's pixels as cairo takes them: colours premultiplied by their alpha.
std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> PictureSurface(const runtime::StdPicture& picture) {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.PixelWidth(), picture.PixelHeight()),
        cairo_surface_destroy);
    // Cairo needs a flush before its pixel data is touched directly and mark_dirty afterwards, so
    // that it does not keep stale cached content.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (data == nullptr) return surface;  // out of memory: the surface draws nothing
    const uint32_t* pixel = picture.Pixels().data();
    for (int y = 0; y < picture.PixelHeight(); ++y) {
        // Rows of the surface start a stride apart, which may exceed four bytes per pixel, while
        // the picture's pixels run packed row after row.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.PixelWidth(); ++x, ++pixel) {
            const uint32_t a = *pixel >> 24;
            // Rounds to nearest: alpha 128 on a channel of 255 gives (32640 + 127) / 255 = 128.
            auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | premultiplied(*pixel >> 16 & 0xFF) << 16 | premultiplied(*pixel >> 8 & 0xFF) << 8 |
                     premultiplied(*pixel & 0xFF);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Draws the cell's picture in its place, inside the cell (clipped to it); a picture that has a size but
// no pixels shows its place framed.
void DrawPicture(cairo_t* cr, const runtime::StdPicture& picture, const CellPicture& place, uint32_t foreColor) {
    if (!picture.HasPixels()) {
        SetColor(cr, foreColor);
        cairo_set_line_width(cr, 0.5);
        cairo_rectangle(cr, place.Left, place.Top, place.Width, place.Height);
        cairo_stroke(cr);
        return;
    }
    const auto surface = PictureSurface(picture);
    cairo_save(cr);
    cairo_translate(cr, place.Left, place.Top);
    // In pixel units scaled to the place, one copy of the picture spans the place exactly.
    cairo_scale(cr, place.Width / picture.PixelWidth(), place.Height / picture.PixelHeight());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    if (place.Tiled) {
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_paint(cr);  // the clip keeps the tiles in the cell
    } else {
        // Without tiling, only the picture's own rectangle is filled, which after the scaling is
        // the place.
        cairo_rectangle(cr, 0, 0, picture.PixelWidth(), picture.PixelHeight());
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DrawCell(cairo_t* cr, const flexgrid::FlexGrid& grid, int32_t row, int32_t col, double x, double y, double w,
              double h) {
    const flexgrid::CellLook look = grid.CellLookAt(row, col);
    // The background fills the whole cell before the clip is set; the text and picture are then
    // drawn clipped to the cell.
    SetColor(cr, static_cast<uint32_t>(look.BackColor));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);

    std::vector<std::string> lines = Lines(look.Text);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    double textLeft = x + CellPadding, textRight = x + w - CellPadding;
    // The picture takes its place inside the padded text area, and the place gives back the
    // narrower span the text may use beside it.
    if (look.Picture) {
        const CellPicture place =
            CellPicture::Place(textLeft, y, textRight - textLeft, h, Points(look.Picture->Width(), PointsPerHimetric),
                               Points(look.Picture->Height(), PointsPerHimetric), look.PictureAlignment, CellPadding);
        DrawPicture(cr, *look.Picture, place, static_cast<uint32_t>(look.ForeColor));
        textLeft = place.TextLeft;
        textRight = place.TextRight;
    }
    SelectFont(cr, CellFontSize, look.Font.Bold, look.Font.Italic);
    SetColor(cr, static_cast<uint32_t>(look.ForeColor));
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // One line sits in the middle of the cell; several start at its top.
    double baseline = lines.size() == 1 ? y + (h + font.ascent - font.descent) / 2 : y + CellPadding + font.ascent;
    for (const auto& line : lines) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line.c_str(), &extents);
        double left = textLeft;
        // Horizontal 1 centres the line between the text edges and 2 sets it against the right
        // edge; any other value leaves it at the left.
        if (look.Horizontal() == 1) left = textLeft + (textRight - textLeft - extents.x_advance) / 2;
        if (look.Horizontal() == 2) left = textRight - extents.x_advance;
        // An empty line draws nothing but still moves the baseline down by one line height.
        if (!line.empty()) ShowLine(cr, line, left, baseline, look.Font.Underline);
        baseline += font.height;
    }
    // Restored before the frame is drawn, so the clip does not cut away the outer half of the
    // frame's stroke along the cell edges.
    cairo_restore(cr);

    // Every grid-line style other than none draws the same thin frame in the grid colour.
    if (grid.GridLines() != flexgrid::flexGridNone) {
        SetColor(cr, static_cast<uint32_t>(grid.GridColor()));
        cairo_set_line_width(cr, 0.5);
        cairo_rectangle(cr, x, y, w, h);
        cairo_stroke(cr);
    }
}

struct Area {
    int32_t Left, Top, Width, Height, PageWidth, PageHeight;
};

void DrawPage(cairo_t* cr, const flexgrid::FlexGrid& grid, const GridPage& page, const Area& area, const std::string& title,
              int number, int count) {
    int32_t top = area.Top;
    if (!title.empty()) {
        SelectFont(cr, TitleFontSize, true, false);
        SetColor(cr, 0);
        ShowLine(cr, title, Points(area.Left), Points(top) + TitleFontSize, false);
        top += TitleBlock;
    }
    // Positions add up in whole twips from the area's corner; each cell is turned into points only
    // when it is drawn.
    for (int32_t row : page.Rows) {
        int32_t height = grid.RowHeight(row);
        int32_t left = area.Left;
        for (int32_t col : page.Cols) {
            int32_t width = grid.ColWidth(col);
            DrawCell(cr, grid, row, col, Points(left), Points(top), Points(width), Points(height));
            left += width;
        }
        top += height;
    }
    std::string footer = "Page " + std::to_string(number) + " of " + std::to_string(count);
    SelectFont(cr, CellFontSize, false, false);
    SetColor(cr, 0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, footer.c_str(), &extents);
    double x = Points(area.Left) + (Points(area.Width) - extents.x_advance) / 2;
    // The footer's baseline sits 2 points above the bottom of the area, centred across its width.
    ShowLine(cr, footer, x, Points(area.Top + area.Height) - 2, false);
    cairo_show_page(cr);
}

// Where cairo hands the PDF in pieces: the file that replaces the target. The first failure is kept, for
// the error the print raises.
struct PdfSink {
    // The descriptor belongs to the FileReplacement. Error holds an errno value and stays 0 while
    // every write succeeds.
    int Descriptor = -1;
    int Error = 0;
};

cairo_status_t WritePdf(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PdfSink*>(closure);
    // After the first failure nothing more is written and every later piece reports a write error,
    // so the first cause is the one kept.
    if (sink->Error == 0) {
        const std::string piece(reinterpret_cast<const char*>(data), length);
        sink->Error = win32::FileDescriptor::WriteAll(sink->Descriptor, piece);
    }
    return sink->Error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

void GridPrinter::PrintGrid(flexgrid::FlexGrid& Grid, std::string& DocumentTitle, bool& Preview, int32_t& Orientation,
                            int32_t& MarginLeft, int32_t& MarginTop, int32_t& MarginRight, int32_t& MarginBottom) {
    // All arguments are checked before any file is opened.
    if (Orientation != orPortrait && Orientation != orLandscape) runtime::Raise(runtime::err::InvalidPropertyValue);
    if (MarginLeft < 0 || MarginTop < 0 || MarginRight < 0 || MarginBottom < 0) {
        runtime::Raise(runtime::err::InvalidPropertyValue);
    }
    bool landscape = Orientation == orLandscape;
    Area area{};
    area.PageWidth = landscape ? LetterHeight : LetterWidth;
    area.PageHeight = landscape ? LetterWidth : LetterHeight;
    area.Left = MarginLeft;
    area.Top = MarginTop;
    // Computed in 64 bits so that huge margins cannot wrap around. Portrait with 720 on every side
    // gives 10800 by 14400 twips.
    int64_t width = int64_t{area.PageWidth} - MarginLeft - MarginRight;
    int64_t height = int64_t{area.PageHeight} - MarginTop - MarginBottom;
    int32_t blocks = (DocumentTitle.empty() ? 0 : TitleBlock) + FooterBlock;
    // With a title the blocks take 680 twips, so the height inside the margins must be at least
    // 1400.
    if (width < SmallestArea || height - blocks < SmallestArea) runtime::Raise(runtime::err::InvalidPropertyValue);
    area.Width = static_cast<int32_t>(width);
    area.Height = static_cast<int32_t>(height);

    // The layout gets the full width but only the height between the title and the footer.
    std::vector<GridPage> pages = GridPageLayout::Pages(Grid, area.Width, area.Height - blocks);
    std::filesystem::path file = PrintOutput::NewFileName(DocumentTitle);
    // The file takes its name only when complete: a failed print leaves nothing behind.
    win32::FileReplacement replacement(file);
    PdfSink sink{replacement.Descriptor()};
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(WritePdf, &sink, Points(area.PageWidth), Points(area.PageHeight));
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, DocumentTitle.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "ORVEX");
    cairo_t* cr = cairo_create(surface);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cr, cairo_destroy);
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> owned(surface, cairo_surface_destroy);
    for (size_t i = 0; i < pages.size(); ++i) {
        DrawPage(cr, Grid, pages[i], area, DocumentTitle, static_cast<int>(i + 1), static_cast<int>(pages.size()));
    }
    // The context is released before the surface finishes; finishing writes the rest of the PDF
    // through WritePdf.
    context.reset();
    cairo_surface_finish(surface);
    // A write that failed while the surface finished is not always in the surface's status: the sink's
    // own record decides too.
    if (sink.Error != 0 || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // EIO is raised when cairo failed but no write did.
        win32::RaiseFileError(sink.Error != 0 ? sink.Error : EIO, file);
    }
    owned.reset();
    replacement.Commit();
    // These change only after a successful print; a raised error keeps the previous print's file
    // and page count.
    outputFile_ = file;
    pageCount_ = static_cast<int32_t>(pages.size());

    if (Preview) {
        win32::ShellExecuteA(0, "open", file.string(), "", "", win32::SW_SHOWNORMAL);
    } else if (auto printer = PrintOutput::ConfiguredPrinter()) {
        PrintOutput::Spool(file, *printer, DocumentTitle);
    }
}

}  // namespace orvex::suite
