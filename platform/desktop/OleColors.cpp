/*
 * Turns an OLE colour into a Qt colour. A value with the top bit clear is read as BBGGRR bytes.
 * One with the top bit set names a system colour by its low byte, which RoleOf maps to a role of
 * the application's palette.
 */
#include "platform/desktop/OleColors.h"

#include <QApplication>
#include <QPalette>

namespace orvex::desktop {
namespace {

// Sets group to Active for every index but 0x11, grey text, which reads the Disabled group's Text;
// an index with no case falls back to WindowText.
QPalette::ColorRole RoleOf(uint32_t index, QPalette::ColorGroup& group) {
    group = QPalette::Active;
    switch (index) {
        case 0x05: return QPalette::Base;             // window background
        case 0x06: return QPalette::Shadow;           // window frame
        case 0x0C: return QPalette::Mid;              // application workspace
        case 0x0D: return QPalette::Highlight;        // highlight
        case 0x0E: return QPalette::HighlightedText;  // highlight text
        case 0x0F: return QPalette::Button;           // button face
        case 0x10: return QPalette::Dark;             // button shadow
        case 0x11: group = QPalette::Disabled; return QPalette::Text;  // grey text
        case 0x12: return QPalette::ButtonText;       // button text
        case 0x14: return QPalette::Light;            // button highlight
        case 0x17: return QPalette::ToolTipText;
        case 0x18: return QPalette::ToolTipBase;
        case 0x08: return QPalette::Text;             // window text
        default: return QPalette::WindowText;
    }
}

}  // namespace

QColor ToQColor(int32_t ole) {
    const auto value = static_cast<uint32_t>(ole);
    // Red is the low byte: 0x0000FF gives QColor(255, 0, 0), and bits 24 to 30 are ignored.
    if ((value & 0x80000000u) == 0) return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    QPalette::ColorGroup group;
    // Only the low byte picks the role, so 0x8000000F and 0x8012340F both give the button face.
    QPalette::ColorRole role = RoleOf(value & 0xFFu, group);
    return QApplication::palette().color(group, role);
}

}  // namespace orvex::desktop
