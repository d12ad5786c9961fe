/*
 * Publish turns one set of contents into a single QMimeData and gives it to QClipboard, while the
 * reading methods start each time from what QClipboard holds now, so a copy made by another
 * program shows at the next call. Text and bitmaps go through Qt's own text and image slots.
 * Private formats are tagged by Encode, stored under a MimeOf name and read back by Decode. For a
 * metafile the program keeps the shared pointer and puts a token into the contents; the pointer is
 * handed back only while the clipboard still carries that token.
 */
#include "platform/qt/QtClipboard.h"

#include <cstring>

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include "platform/core/EmfWriter.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/VectorPainterDevice.h"

namespace platform::qt {

namespace {

// Qt's name for a clipboard format that is known by its Windows name.
QString MimeOf(std::u16string_view format) {
    // The format "Foo" becomes application/x-qt-windows-mime;value="Foo". Formats takes names
    // apart by the same prefix and closing quote, so the two have to change together.
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(ToQString(format));
}

// The type under which Publish stores its token; it lacks the MimeOf prefix, so Formats does not
// list it.
const QString kTokenMime = QStringLiteral("application/x-platform-metafile-token");

// Private formats carry bytes, texts or pictures; the first byte says which.
QByteArray Encode(const ClipboardData& data) {
    QByteArray out;
    if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&data)) {
        out.append('B');
        out.append(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<qsizetype>(bytes->size()));
    } else if (auto* text = std::get_if<std::u16string>(&data)) {
        out.append('T');
        // Raw UTF-16 units, two bytes each: "ab" gives the tag and four bytes, five in all.
        out.append(reinterpret_cast<const char*>(text->data()),
                   static_cast<qsizetype>(text->size() * sizeof(char16_t)));
    } else if (auto* image = std::get_if<Image>(&data)) {
        out.append('I');
        QBuffer buffer(&out);
        // Append puts the PNG behind the tag; writing from position 0 would overwrite it.
        buffer.open(QIODevice::Append);
        ToQImage(*image).save(&buffer, "PNG");
    }
    // Data of another kind, a metafile for example, comes out as an empty array, which Decode
    // answers with nullopt.
    return out;
}

// Reverses Encode. Empty input, an unknown tag and a PNG that does not load all end in nullopt.
std::optional<ClipboardData> Decode(const QByteArray& in) {
    if (in.isEmpty()) return std::nullopt;
    const char* p = in.constData() + 1;
    auto n = static_cast<std::size_t>(in.size() - 1);
    if (in[0] == 'B') return std::vector<std::uint8_t>(p, p + n);
    if (in[0] == 'T') {
        // An odd last byte is dropped: n = 5 gives two units. The copy goes through memcpy because
        // p, one byte into the array, need not be aligned for char16_t.
        std::u16string text(n / 2, u'\0');
        std::memcpy(text.data(), p, text.size() * 2);
        return text;
    }
    if (in[0] == 'I') {
        QImage image;
        if (image.loadFromData(in.mid(1), "PNG")) return FromQImage(image);
    }
    return std::nullopt;
}

// The types other programs read a metafile in: the enhanced metafile file's bytes, and a PNG.
const QStringList kEmfMimes = {QStringLiteral("image/emf"), QStringLiteral("image/x-emf")};
const QString kPngMime = QStringLiteral("image/png");

// Clipboard contents holding a metafile: its EMF bytes and its PNG picture are made the first
// time a program asks for them, so a copy costs no encoding nobody reads.
class MetafileMimeData : public QMimeData {
public:
    // A picture copied beside the metafile (withPicture) is the one other programs get.
    MetafileMimeData(std::shared_ptr<const Metafile> metafile, bool withPicture)
        : metafile_(std::move(metafile)), offered_(kEmfMimes) {
        // With a picture alongside, image/png is not offered here and a request for it falls
        // through to the base class, which holds the image set by Publish.
        if (!withPicture) offered_ << kPngMime;
    }

    QStringList formats() const override {
        QStringList out = QMimeData::formats();
        for (const QString& f : offered_)
            if (!out.contains(f)) out << f;
        return out;
    }
    // Answered from the names alone, so asking what is available encodes nothing.
    bool hasFormat(const QString& mime) const override {
        return offered_.contains(mime) || QMimeData::formats().contains(mime);
    }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override {
        if (kEmfMimes.contains(mime)) return Emf();
        if (mime == kPngMime && offered_.contains(kPngMime)) return Png();
        return QMimeData::retrieveData(mime, type);
    }

private:
    QByteArray Emf() const {
        // Empty stands for "not made yet"; the encoded bytes then serve later requests too.
        if (emf_.isEmpty()) {
            VectorPainterDevice measure(metafile_->reference);
            std::vector<std::uint8_t> bytes = EncodeEmf(*metafile_, &measure);
            emf_ = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
        }
        return emf_;
    }
    QByteArray Png() const {
        if (png_.isEmpty()) {
            png_ = EncodeFastPng(RenderMetafile(*metafile_));
        }
        return png_;
    }

    // Shared, so the drawing outlives a later Publish for as long as this object is in use.
    std::shared_ptr<const Metafile> metafile_;
    QStringList offered_;
    // Filled from retrieveData, which is const, hence mutable.
    mutable QByteArray emf_;
    mutable QByteArray png_;
};

// The caller owns the result. A missing or null metafile gives a plain QMimeData, and a bitmap
// entry counts as a picture only if it really holds an Image.
QMimeData* MimeFor(const Clipboard::Contents& contents) {
    auto it = contents.find(std::u16string_view(kMetafileFormat));
    if (it == contents.end()) return new QMimeData;
    auto* meta = std::get_if<std::shared_ptr<const Metafile>>(&it->second);
    if (!meta || !*meta) return new QMimeData;
    auto picture = contents.find(std::u16string_view(kBitmapFormat));
    return new MetafileMimeData(*meta, picture != contents.end() &&
                                           std::holds_alternative<Image>(picture->second));
}

// The clipboard owns the object and may replace it when its contents change, so callers fetch it
// anew and do not keep it.
const QMimeData* CurrentMimeData() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

void QtClipboard::Publish(Contents contents) {
    QMimeData* mime = MimeFor(contents);
    // Dropped before the loop, so contents without a metafile leave nothing of the previous copy
    // to hand out.
    metafile_.reset();
    token_.clear();
    for (const auto& [format, data] : contents) {
        if (format == kTextFormat) {
            if (auto* text = std::get_if<std::u16string>(&data)) mime->setText(ToQString(*text));
        } else if (format == kBitmapFormat) {
            if (auto* image = std::get_if<Image>(&data)) mime->setImageData(ToQImage(*image));
        } else if (format == kMetafileFormat) {
            if (auto* meta = std::get_if<std::shared_ptr<const Metafile>>(&data)) {
                static unsigned long serial = 0;
                metafile_ = *meta;
                // Process id and running number, "4711:3" for the third metafile copied by process
                // 4711: copies of one process differ, and so do those of two running programs.
                token_ = std::to_string(QCoreApplication::applicationPid()) + ":" +
                         std::to_string(++serial);
                mime->setData(kTokenMime, QByteArray::fromStdString(token_));
            }
        } else {
            mime->setData(MimeOf(format), Encode(data));
        }
    }
    // setMimeData takes ownership; with no clipboard to take it, the object is deleted here.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(mime);
    else
        delete mime;
}

std::optional<ClipboardData> QtClipboard::GetData(std::u16string_view format) const {
    const QMimeData* mime = CurrentMimeData();
    if (!mime) return std::nullopt;
    if (format == kTextFormat) {
        if (!mime->hasText()) return std::nullopt;
        return ToU16(mime->text());
    }
    if (format == kBitmapFormat) {
        if (!mime->hasImage()) return std::nullopt;
        return FromQImage(qvariant_cast<QImage>(mime->imageData()));
    }
    if (format == kMetafileFormat) {
        // Once something else has been copied the contents no longer carry this token, and the
        // metafile_ still held here is refused.
        if (!metafile_ || mime->data(kTokenMime).toStdString() != token_) return std::nullopt;
        return metafile_;
    }
    if (!mime->hasFormat(MimeOf(format))) return std::nullopt;
    return Decode(mime->data(MimeOf(format)));
}

bool QtClipboard::IsFormatAvailable(std::u16string_view format) const {
    const QMimeData* mime = CurrentMimeData();
    if (!mime) return false;
    if (format == kTextFormat) return mime->hasText();
    if (format == kBitmapFormat) return mime->hasImage();
    if (format == kMetafileFormat)
        return metafile_ && mime->data(kTokenMime).toStdString() == token_;
    return mime->hasFormat(MimeOf(format));
}

std::vector<std::u16string> QtClipboard::Formats() const {
    std::vector<std::u16string> out;
    const QMimeData* mime = CurrentMimeData();
    if (!mime) return out;
    if (mime->hasText()) out.push_back(kTextFormat);
    if (mime->hasImage()) out.push_back(kBitmapFormat);
    if (IsFormatAvailable(kMetafileFormat)) out.push_back(kMetafileFormat);
    const QString prefix = QStringLiteral("application/x-qt-windows-mime;value=\"");
    // Cuts the name out between prefix and closing quote; the final -1 is that quote. Types
    // without the prefix are passed over.
    for (const QString& f : mime->formats())
        if (f.startsWith(prefix) && f.endsWith(QChar(u'"')))
            out.push_back(ToU16(f.mid(prefix.size(), f.size() - prefix.size() - 1)));
    return out;
}

} // namespace platform::qt
