#pragma once
// The drawing surface of cells, grids and printed pages. Drawing code talks to
// this small adapter instead of QPainter, so that it can be tested on a
// recording canvas with fixed metrics (ui/grid/recording_canvas.h).
//
// It keeps the drawing state of the original platform's canvas: a font whose
// colour is the text colour, a brush (colour and style) and a pen (colour,
// width, style, mode, position). Colours are the markup's colour values
// (system colours resolved by the canvas). Texts are CP932 bytes; the canvas
// decodes them for display (CP932 when Japanese, else CP1252).
#include <QPainter>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalog/colorfont.h"

class QPaintDevice;
class cuiImageList;

struct cuiRect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const cuiRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool operator==(const cuiRect&) const = default;
};

struct cuiPoint {
    int x = 0;
    int y = 0;
    bool operator==(const cuiPoint&) const = default;
};

class cuiCanvas {
public:
    enum class BrushStyle { Solid, Clear };
    enum class PenStyle { Solid, Dot };
    enum class PenMode { Copy, Xor };

    // The screen's resolution that fonts and sizes are reckoned in.
    static constexpr int kScreenPixelsPerInch = 96;

    virtual ~cuiCanvas() = default;

    // Called around a paint pass with the painter to draw with (null when
    // the canvas only measures). A canvas that records ignores the painter.
    virtual void Begin(QPainter* painter) { (void)painter; }
    virtual void End() {}

    const stFont& Font() const { return font_; }
    void SetFont(const stFont& font);
    ColorValue FontColor() const { return font_.color; }
    void SetFontColor(ColorValue color) { font_.color = color; }

    ColorValue BrushColor() const { return brushColor_; }
    BrushStyle GetBrushStyle() const { return brushStyle_; }
    void SetBrushColor(ColorValue color)
    {
        brushColor_ = color;
        brushStyle_ = BrushStyle::Solid;  // as the platform's brush: a colour makes it solid
    }
    void SetBrushStyle(BrushStyle style) { brushStyle_ = style; }

    ColorValue PenColor() const { return penColor_; }
    int PenWidth() const { return penWidth_; }
    PenStyle GetPenStyle() const { return penStyle_; }
    PenMode GetPenMode() const { return penMode_; }
    void SetPen(ColorValue color, int width = 1, PenStyle style = PenStyle::Solid, PenMode mode = PenMode::Copy)
    {
        penColor_ = color;
        penWidth_ = width;
        penStyle_ = style;
        penMode_ = mode;
    }
    cuiPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);

    // Fills the rectangle with the brush colour.
    virtual void FillRect(const cuiRect& rect) = 0;
    // The text with its top-left corner at (x, y), on the brush colour unless
    // the brush is clear; the pen moves to the end of the text.
    void TextOut(int x, int y, std::string_view text);
    // As TextOut, clipped to `clip`; the pen does not move.
    void TextRect(const cuiRect& clip, int x, int y, std::string_view text);
    virtual int TextWidth(std::string_view text) = 0;
    // Height of a line of text in the font (also for an empty text).
    virtual int TextHeight(std::string_view text) = 0;
    // Filled with the brush unless it is clear, outlined with the pen.
    virtual void Polygon(std::span<const cuiPoint> points) = 0;
    virtual void DrawImage(const cuiImageList& images, int index, int x, int y) = 0;
    // Limits later drawing to the rectangle; nullopt lifts the limit.
    virtual void SetClipRect(const std::optional<cuiRect>& rect) = 0;
    // Vertical resolution of the device.
    virtual int PixelsPerInch() const = 0;

    // Display texts decode as CP932 when Japanese, else as CP1252.
    void SetJapanese(bool japanese) { japanese_ = japanese; }
    bool IsJapanese() const { return japanese_; }

protected:
    cuiCanvas();
    virtual void DrawText(int x, int y, std::string_view text, const cuiRect* clip) = 0;
    virtual void DrawLine(cuiPoint from, cuiPoint to) = 0;
    virtual void FontChanged() {}

private:
    stFont font_;
    ColorValue brushColor_ = RgbColor(255, 255, 255);
    BrushStyle brushStyle_ = BrushStyle::Solid;
    ColorValue penColor_ = kClBlack;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    PenMode penMode_ = PenMode::Copy;
    cuiPoint penPos_;
    bool japanese_;
};

// The canvas over QPainter: draws while a painter is attached (Begin/End),
// measures always (with the metrics of `device`, or of the screen).
class cuiPainterCanvas : public cuiCanvas {
public:
    explicit cuiPainterCanvas(QPaintDevice* device = nullptr);
    ~cuiPainterCanvas() override;

    void Begin(QPainter* painter) override
    {
        painter_ = painter;
        painterFont_ = nullptr;
    }
    void End() override { painter_ = nullptr; }

    void FillRect(const cuiRect& rect) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void Polygon(std::span<const cuiPoint> points) override;
    void DrawImage(const cuiImageList& images, int index, int x, int y) override;
    void SetClipRect(const std::optional<cuiRect>& rect) override;
    int PixelsPerInch() const override;

protected:
    void DrawText(int x, int y, std::string_view text, const cuiRect* clip) override;
    void DrawLine(cuiPoint from, cuiPoint to) override;
    void FontChanged() override;

private:
    struct Metrics;
    const QString& Decode(std::string_view text);
    Metrics& FontMetrics();
    void ApplyPen();

    QPaintDevice* device_;
    QPainter* painter_ = nullptr;
    std::unique_ptr<Metrics> metrics_;
    const Metrics* painterFont_ = nullptr;  // the metrics whose font the painter has
    std::string lastBytes_;
    QString lastText_;
    bool lastJapanese_ = false;
    int lastWidth_ = -1;
};

// The canvas that a new grid measures and paints with. Tests install a
// factory that makes recording canvases; an empty factory restores the
// QPainter canvas.
using cuiCanvasFactory = std::function<std::unique_ptr<cuiCanvas>()>;
std::unique_ptr<cuiCanvas> MakeScreenCanvas();
cuiCanvasFactory SetScreenCanvasFactory(cuiCanvasFactory factory);
