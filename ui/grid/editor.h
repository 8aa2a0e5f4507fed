#pragma once
// The in-place editor of a sheet: a borderless edit laid over one cell. It
// holds the text in the program's code page (CP932 on a Japanese system,
// CP1252 otherwise) and counts its maximum length in those bytes. Every
// character that reaches it, typed, composed by the input method or pasted
// (clipboard, selection or drop), takes one path: each of its bytes goes
// through the byte filter, and the text stops growing at the maximum length.
// Enter is not text; the owner sees every key first.
//
// A wrapping editor breaks its lines where the next character would pass
// the wrap width; the breaks are only shown, never part of the text, so the
// caret moves over them as over any character.
#include <QTextEdit>

#include <functional>
#include <string>

class cuiInplaceEditor : public QTextEdit {
    Q_OBJECT

public:
    // (byte 0..255, second-byte flag, first byte of the character or 0) ->
    // the byte to insert; 0 drops the whole character.
    using ByteFilter = std::function<int(int byte, int secondByte, int firstByte)>;

    cuiInplaceEditor(QWidget* parent, bool japanese);

    // Called first for every key press; true: the key is used up.
    std::function<bool(QKeyEvent* event)> OnKeyDown;
    // The focus moved to another control of the same window (not to a
    // pop-up menu, not to another window).
    std::function<void()> OnExit;

    void SetByteFilter(ByteFilter filter) { filter_ = std::move(filter); }
    bool HasByteFilter() const { return static_cast<bool>(filter_); }
    void SetMaxLength(int bytes) { maxLength_ = bytes; }
    int MaxLength() const { return maxLength_; }
    // Lines break at `width` pixels; 0: one line that scrolls.
    void SetWrapWidth(int width);
    bool Wraps() const { return wrapWidth_ > 0; }

    // The text; a wrapping editor's lines joined.
    std::string Text() const;
    // Replaces the text (not limited, not filtered) and forgets the undo steps.
    void SetText(const std::string& text);
    // Selects `length` bytes from byte `start` (limited to the text, never
    // inside a double-byte character).
    void SetSelection(int start, int length);
    // The caret's byte position.
    int CaretPosition() const;
    // Types `text` at the caret over the selection, as keyed in.
    void TypeText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::string Encode(const QString& text) const;
    QString Decode(const std::string& bytes) const;
    // The character index at byte position `bytes` of the text (rounded
    // down to a character start), and back.
    int CharIndex(const QString& text, int bytes) const;
    int BytePosition(const QString& text, int chars) const;

    bool japanese_;
    ByteFilter filter_;
    int maxLength_ = 1024;
    int wrapWidth_ = 0;
};
