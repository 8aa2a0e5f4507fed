/*
 * Draws cells and pages through a state-keeping canvas. The base class turns pen moves and text
 * calls into the virtual DrawText and DrawLine. The QPainter canvas measures at any time, but
 * draws only between Begin and End; without a painter each drawing call does nothing. It builds
 * its font metrics lazily and keeps the last text decoded, with its width, so that measuring and
 * then drawing one string decodes it once; FontChanged drops both caches. A replaceable factory
 * decides which canvas new grids get.
 */
#include "ui/grid/canvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPolygon>

#include <algorithm>
#include <vector>

#include "catalog/gui/colorfont_qt.h"
#include "platform/codepage.h"
#include "platform/locale.h"
#include "ui/grid/imagelist.h"

// The code page starts from the system locale; SetJapanese can change it later.
cuiCanvas::cuiCanvas() : japanese_(platform::GetSystemLocale().japanese) {}

void cuiCanvas::SetFont(const stFont& font)
{
    // The colour is only the text colour: metrics stay.
    const bool changed = font.charset != font_.charset || font.face != font_.face || font.height != font_.height
                         || font.styles != font_.styles || font.pitch != font_.pitch;
    // The font is always stored, so a colour change takes effect, but FontChanged runs only when a
    // field that affects metrics differs.
    font_ = font;
    if (changed)
        FontChanged();
}

void cuiCanvas::LineTo(int x, int y)
{
    // The line starts at the current pen position; the pen then rests at its end, so LineTo calls
    // chain into a polyline.
    DrawLine(penPos_, {x, y});
    penPos_ = {x, y};
}

void cuiCanvas::TextOut(int x, int y, std::string_view text)
{
    DrawText(x, y, text, nullptr);
    // DrawText has just decoded this text, so this measure reuses the cached decoding, and the
    // cached width once it is measured.
    penPos_ = {x + TextWidth(text), y};
}

void cuiCanvas::TextRect(const cuiRect& clip, int x, int y, std::string_view text)
{
    DrawText(x, y, text, &clip);
}

// ---- QPainter canvas ------------------------------------------------------------

struct cuiPainterCanvas::Metrics {
    QFont font;
    QFontMetrics metrics;
};

cuiPainterCanvas::cuiPainterCanvas(QPaintDevice* device) : device_(device) {}

cuiPainterCanvas::~cuiPainterCanvas() = default;

void cuiPainterCanvas::FontChanged()
{
    // After this, the next FontMetrics call rebuilds the metrics, the next DrawText sets the font
    // again, and the next text is decoded and measured afresh.
    metrics_.reset();
    painterFont_ = nullptr;
    lastBytes_.clear();
    lastWidth_ = -1;
}

cuiPainterCanvas::Metrics& cuiPainterCanvas::FontMetrics()
{
    // Built on first use, with the device's metrics when there is a device, else the screen's.
    if (!metrics_) {
        const QFont font = ToQFont(Font());
        metrics_ = std::make_unique<Metrics>(
            Metrics{font, device_ ? QFontMetrics(font, device_) : QFontMetrics(font)});
    }
    return *metrics_;
}

const QString& cuiPainterCanvas::Decode(std::string_view text)
{
    // Drawing code measures a line and then draws it: the last text is kept
    // decoded, with its width once measured.
    if (text != lastBytes_ || lastJapanese_ != IsJapanese()) {
        lastBytes_.assign(text);
        lastJapanese_ = IsJapanese();
        lastWidth_ = -1;
        // Plain ASCII is the common case; it reads the same in both code pages.
        if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            lastText_ = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        else
            lastText_ = platform::DecodeDisplayText(text, IsJapanese());
    }
    return lastText_;
}

int cuiPainterCanvas::TextWidth(std::string_view text)
{
    const QString& s = Decode(text);
    // A width of -1 means the cached text has not been measured yet.
    if (lastWidth_ < 0)
        lastWidth_ = FontMetrics().metrics.horizontalAdvance(s);
    return lastWidth_;
}

int cuiPainterCanvas::TextHeight(std::string_view) { return FontMetrics().metrics.height(); }

int cuiPainterCanvas::PixelsPerInch() const
{
    // Without a device, sizes are reckoned at the screen's 96 pixels per inch.
    return device_ ? device_->logicalDpiY() : kScreenPixelsPerInch;
}

void cuiPainterCanvas::FillRect(const cuiRect& rect)
{
    if (!painter_ || rect.IsEmpty())
        return;
    painter_->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(BrushColor()));
}

void cuiPainterCanvas::DrawText(int x, int y, std::string_view text, const cuiRect* clip)
{
    if (!painter_)
        return;
    Metrics& m = FontMetrics();
    // Under a solid brush the text's background box is its measured width by one line height.
    const int width = GetBrushStyle() == BrushStyle::Solid ? TextWidth(text) : 0;
    const QString& s = Decode(text);
    if (clip) {
        painter_->save();
        // IntersectClip narrows any clip already set, and save/restore keeps the narrowing to this
        // one text.
        painter_->setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()), Qt::IntersectClip);
    }
    if (GetBrushStyle() == BrushStyle::Solid)
        painter_->fillRect(QRect(x, y, width, m.metrics.height()), ToQColor(BrushColor()));
    // Setting the painter's font costs: only when it is another one.
    if (painterFont_ != &m || clip) {
        painter_->setFont(m.font);
        // restore also undoes a font set inside save, so after a clipped draw the cached pointer
        // is cleared and the next draw sets the font again.
        painterFont_ = clip ? nullptr : &m;
    }
    painter_->setPen(ToQColor(FontColor()));
    // (x, y) is the text's top-left corner, while QPainter draws text at its baseline, hence the
    // added ascent.
    painter_->drawText(QPoint(x, y + m.metrics.ascent()), s);
    if (clip)
        painter_->restore();
}

void cuiPainterCanvas::ApplyPen()
{
    QPen pen(ToQColor(PenColor()));
    // Width is at least 1; Xor mode maps to a raster XOR so drawing the same line twice restores
    // the pixels.
    pen.setWidth(std::max(1, PenWidth()));
    pen.setStyle(GetPenStyle() == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    painter_->setPen(pen);
    painter_->setCompositionMode(GetPenMode() == PenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                              : QPainter::CompositionMode_SourceOver);
}

void cuiPainterCanvas::DrawLine(cuiPoint from, cuiPoint to)
{
    if (!painter_)
        return;
    // save/restore keeps this pen and composition mode from leaking into later text and fills.
    painter_->save();
    ApplyPen();
    painter_->drawLine(from.x, from.y, to.x, to.y);
    painter_->restore();
}

void cuiPainterCanvas::Polygon(std::span<const cuiPoint> points)
{
    if (!painter_ || points.empty())
        return;
    QPolygon polygon;
    for (const cuiPoint& p : points)
        polygon << QPoint(p.x, p.y);
    painter_->save();
    ApplyPen();
    if (GetBrushStyle() == BrushStyle::Solid)
        painter_->setBrush(ToQColor(BrushColor()));
    else
        painter_->setBrush(Qt::NoBrush);
    painter_->drawPolygon(polygon);
    painter_->restore();
}

void cuiPainterCanvas::DrawImage(const cuiImageList& images, int index, int x, int y)
{
    const QImage* image = images.Image(index);
    // An index with no image draws nothing.
    if (painter_ && image)
        painter_->drawImage(x, y, *image);
}

void cuiPainterCanvas::SetClipRect(const std::optional<cuiRect>& rect)
{
    if (!painter_)
        return;
    // A rectangle replaces any earlier clip instead of intersecting it.
    if (rect)
        painter_->setClipRect(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    else
        painter_->setClipping(false);
}

// ---- Factory ---------------------------------------------------------------------

namespace {

cuiCanvasFactory& Factory()
{
    // A function-local static is built on first use, so it is ready whenever the first grid asks
    // for a canvas.
    static cuiCanvasFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<cuiCanvas> MakeScreenCanvas()
{
    // An empty std::function tests false, and then a device-less QPainter canvas is made.
    if (Factory())
        return Factory()();
    return std::make_unique<cuiPainterCanvas>();
}

cuiCanvasFactory SetScreenCanvasFactory(cuiCanvasFactory factory)
{
    // The old factory is handed back, so a test can restore it when it is done.
    cuiCanvasFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}
