/*
 * Maps the Clipboard object's formats to MIME types and reads and writes them on the Qt
 * application clipboard. Text goes through Qt's text accessors, RTF under "text/rtf", and any
 * other format under a type carrying its number. Writing copies what the clipboard already holds,
 * so setting one format leaves the others in place.
 */
#include "platform/desktop/DesktopClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace orvex::desktop {
namespace {

QString MimeTypeOf(int32_t format) {
    if (format == forms::vbCFText) return QStringLiteral("text/plain;charset=utf-8");
    if (format == forms::vbCFRTF) return QStringLiteral("text/rtf");
    return QStringLiteral("application/x-orvex-clipboard-%1").arg(format);
}

}  // namespace

void DesktopClipboard::Clear() { QApplication::clipboard()->clear(); }

void DesktopClipboard::SetText(int32_t format, const std::string& text) {
    auto* data = new QMimeData;
    // Every format already held is copied into the new data before one format is replaced;
    // setMimeData gives Qt ownership of data.
    if (const QMimeData* held = QApplication::clipboard()->mimeData())
        for (const QString& type : held->formats()) data->setData(type, held->data(type));
    if (format == forms::vbCFText) data->setText(QString::fromStdString(text));
    else data->setData(MimeTypeOf(format), QByteArray::fromStdString(text));
    QApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> DesktopClipboard::GetText(int32_t format) const {
    const QMimeData* held = QApplication::clipboard()->mimeData();
    if (held == nullptr) return std::nullopt;
    if (format == forms::vbCFText) {
        if (!held->hasText()) return std::nullopt;
        return held->text().toStdString();
    }
    // Other formats are read back as the raw bytes stored under their own type, and give nothing
    // when that type is absent.
    if (!held->hasFormat(MimeTypeOf(format))) return std::nullopt;
    return held->data(MimeTypeOf(format)).toStdString();
}

}  // namespace orvex::desktop
